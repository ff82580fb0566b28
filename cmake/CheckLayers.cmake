# The layer check: fails when a source or header includes a folder above its own layer, or when
# Open CASCADE headers appear outside the kernel stand-in's sources and the benchmarks.
#   cmake -DZEP_SOURCE_ROOT=<repo> -P cmake/CheckLayers.cmake
# An include names its folder first ("brep/gcBody.h", "mfc/CString.h"); includes without a
# folder stay inside their own folder. The layers, lowest first (a folder may include the folders
# listed for it):
#   mfc                               the MFC stand-in
#   zeputu, mathgeom                  on mfc
#   zepmfcu                           on mathgeom (buckets, facet containers and hatch tables hold
#                                     math types)
#   edsps                             the kernel stand-in, on nothing of ours
#   basic                             the Basic engine, on nothing of ours
#   kernel                            on edsps, zepmfcu, mathgeom, mfc
#   brep + geometry                   one layer: they call each other
#   modelling, drawing                on brep + geometry, not on each other
#   features                          on modelling and drawing
#   sheetmetal                        on features
#   macro                             on basic, zeputu, mfc only (it links nothing of zepgcu)
if(NOT ZEP_SOURCE_ROOT)
  message(FATAL_ERROR "ZEP_SOURCE_ROOT is not set")
endif()

set(allowed_mfc mfc)
set(allowed_zeputu zeputu mfc)
set(allowed_mathgeom mathgeom mfc)
set(allowed_zepmfcu zepmfcu ${allowed_mathgeom})
set(allowed_edsps edsps)
set(allowed_basic basic)
set(allowed_kernel kernel edsps ${allowed_zepmfcu})
set(allowed_brep brep geometry ${allowed_kernel})
set(allowed_geometry ${allowed_brep})
set(allowed_modelling modelling ${allowed_brep})
set(allowed_drawing drawing ${allowed_brep})
set(allowed_features features modelling drawing ${allowed_brep})
set(allowed_sheetmetal sheetmetal ${allowed_features})
set(allowed_macro macro basic zeputu mfc)

# Folder of the repository -> layer name.
set(layer_platform/mfc mfc)
set(layer_platform/zeputu zeputu)
set(layer_mathgeom mathgeom)
set(layer_platform/zepmfcu zepmfcu)
set(layer_platform/edsps edsps)
set(layer_platform/basic basic)
set(layer_kernel kernel)
set(layer_brep brep)
set(layer_geometry geometry)
set(layer_modelling modelling)
set(layer_drawing drawing)
set(layer_features features)
set(layer_sheetmetal sheetmetal)
set(layer_macro macro)
set(folders platform/mfc platform/zeputu mathgeom platform/zepmfcu platform/edsps platform/basic
    kernel brep geometry modelling drawing features sheetmetal macro)

set(faults "")
set(checked 0)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${ZEP_SOURCE_ROOT}/${folder})
    continue()
  endif()
  set(layer ${layer_${folder}})
  file(GLOB_RECURSE files ${ZEP_SOURCE_ROOT}/${folder}/*.h ${ZEP_SOURCE_ROOT}/${folder}/*.cpp)
  foreach(path ${files})
    file(RELATIVE_PATH rel ${ZEP_SOURCE_ROOT} ${path})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
        set(target ${CMAKE_MATCH_1})
        list(FIND allowed_${layer} ${target} at)
        if(at EQUAL -1)
          list(APPEND faults "${rel}: ${layer} includes ${target}: ${line}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([A-Za-z0-9_]+\\.hxx)>")
        if(NOT rel MATCHES "^platform/edsps/src/")
          list(APPEND faults "${rel}: Open CASCADE header outside the kernel stand-in: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layer order broken:\n  ${text}")
endif()
message(STATUS "Layer order holds in ${checked} files")
