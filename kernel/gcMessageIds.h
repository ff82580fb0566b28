// The host's message identifiers that the geometry core reports in a utStatus_c, and the result
// codes of the chamfer entry point. The texts live in the host's string table; each comment
// says when the identifier is given.
#pragma once

enum gcMessageId : int {
    // Chamfer results (velChamferEdge returns these as plain codes).
    gcMsgChamferTooLarge = 1055,       // the distances do not fit (blend fault 16053)
    gcMsgChamferFailed = 1056,         // the chamfer could not be made, or a new face is faulty
    gcMsgChamferNotAttached = 1057,    // the chamfer could not be attached, or an argument is missing
    gcMsgChamferBadSize = 1058,        // a distance the kernel refuses on attach (fault 920)

    // Sweeps and extrusions.
    gcMsgExtrudeTooShort = 10051,      // the measured extrusion length is 1e-8 or less
    gcMsgSweepFailed = 10052,          // a sweep made nothing: no profiles, or no sweep result
    gcMsgEndEntityMissing = 10177,     // an end of type 4 or 5 has no entity; no ray hits a face
    gcMsgNoStartFace = 10181,          // a solid result has no start face, or a bad body kind
    gcMsgBlindTooShort = 10243,        // a blind end's distance is below 1e-8
    gcMsgEndParallel = 10305,          // a planar end is parallel to the direction
    gcMsgDraftFailed = 10317,          // a drafted end could not be made
    gcMsgSeveralStartPieces = 10724,   // warning: more than one piece holds the start face
    gcMsgNoTrimmedBody = 10725,        // trimming at the end entity left no body
    gcMsgSheetsNotDrafted = 11115,     // a drafted end was asked for on sheet results
    gcMsgNoStartEdge = 11116,          // a sheet result is not a sheet or has no start edge
    gcMsgNoNextFace = 11805,           // up to next found no next face to cut at
    gcMsgUpToNextNoTarget = 12004,     // up to next without a target body

    // Booleans and glueing.
    gcMsgBooleanNoInteraction = 10330, // kernel fault 547: the tool does not meet the target
    gcMsgBooleanNoResult = 10332,      // the boolean left no result body
    gcMsgBooleanEmpty = 10352,         // a unite or intersect left nothing (faults 1067, 5072)
    gcMsgBooleanBadResult = 10354,     // faults 1040, 1058; a marker union that split or failed
    gcMsgBooleanFailed = 10472,        // any other boolean failure, or more than one result body
    gcMsgNoUpToNextBody = 10472,       // up to next left no body, or the union of two halves failed
    gcMsgSubtractMissed = 11836,       // a subtract that removed nothing from the target
    gcMsgSubtractPartlyMissed = 11837, // warning: some tools' regions fell outside the target
    gcMsgIslandNoResult = 10183,       // subtracting an island left no body

    // Holes and wire imprints.
    gcMsgHoleSubtractFailed = 10589,   // the hole's subtraction failed with a kernel fault other than 547
    gcMsgWireNotFitted = 11173,        // the wire cannot be fitted to the body's box along the direction
    gcMsgImprintToolFailed = 11174,    // the wire's sweep, the face sets or the side assignment failed
    gcMsgImprintEdgeOpen = 11175,      // a new edge on a selected face has fewer than two faces
    gcMsgImprintNothing = 12089,       // the imprint failed, changed nothing or missed the selected faces

    // Sheets, knitting and surfaces.
    gcMsgKnitNoProgress = 10294,       // knitting makes no progress over the iterations
    gcMsgIntersectFailed = 10294,      // the kernel faulted intersecting a curve with a surface
    gcMsgFilletFailed = 10397,         // no fillet of two planar curves could be made
    gcMsgSheetFailed = 10493,          // a sheet could not be made, or the knitted solid has faults
    gcMsgKnitPatternFailed = 10494,    // the knitting pattern could not be made
    gcMsgKnitFailed = 10495,           // knitting failed
    gcMsgKnitNotClosed = 10496,        // the result is no closed solid (pattern fault 1041)

    // Projections of wires onto faces.
    gcMsgProjectionSheetFailed = 10975, // the target faces could not be made into a sheet
    gcMsgProjectionSweepFailed = 10472, // the wire could not be swept

    // Faces.
    gcMsgPartingLineFailed = 11083,    // the parting line could not be imprinted
    gcMsgNoFaceBox = 11884,            // the face's box could not be had
    gcMsgNeutralSheetBodies = 11239,   // the two faces of a neutral sheet lie on different bodies
    gcMsgNeutralSheetFailed = 11243,   // no neutral sheet could be made between the faces

    // Sketch faces (results of joining sketch profiles into one face).
    gcMsgSketchFaceMade = 12018,       // preset: the profiles joined (or a single profile)
    gcMsgSketchProfileOutside = 11010, // a profile lies outside the largest one
    gcMsgSketchProfilesTouch = 11009,  // two profiles touch
    gcMsgSketchProfilesOverlap = 11846, // two inner profiles overlap without touching

    // Wires.
    gcMsgWireProjectionFaces = 10975,  // the faces to project a wire onto make no sheet

    // Offsets and hollowing.
    gcMsgOffsetFailed = 10929,         // offsetting or thickening a body failed
    gcMsgHollowNotMade = 10095,        // no faces to remove, or any unmapped hollowing failure
    gcMsgHollowFault523 = 10298,       // hollowing failed with kernel fault 523
    gcMsgHollowFault13 = 10299,        // hollowing failed with kernel fault 13
    gcMsgHollowFailed = 12134,         // HOLLBY result 17002: the algorithm failed
    gcMsgHollowFaceVanishes = 12135,   // 17003: a face would vanish or turn inside out
    gcMsgHollowBadResult = 12136,      // 17004: the result failed the check
    gcMsgHollowBadFace = 12137,        // 17009: a face to remove is not of the body
    gcMsgHollowNothingLeft = 12138,    // 17014: removing the faces leaves no face
    gcMsgHollowZeroThickness = 12139,  // 17015: the thickness is zero

    // Assemblies.
    gcMsgInterferenceNotComputed = 11980, // warning: bodies interfere but their intersection made no body

    // Blends (the fault map of the fillet entry points).
    gcMsgBlendFailed = 10192,          // attaching failed, or an unmapped blend fault
    gcMsgBlendTooLarge = 10500,        // fault 16053: the radius or distance does not fit
    gcMsgBlendBadSize = 10935,         // fault 920: a size not positive, or nothing pending
    gcMsgBlendOverlap = 11209,         // faults 16062, 16067: blends overlap
    gcMsgBlendBadEdges = 11451,        // fault 900: the edges or the body cannot be blended
    gcMsgBlendNoSurface = 11857,       // fault 16064: the blend surface could not be built
    gcMsgBlendCliff = 11992,           // fault 16071: the blend runs off a cliff edge
    gcMsgBlendBadFace = 12140,         // a new blend face has a bad loop or intersects itself

    // Face blends (BLEFXF result tokens; the statuses carry these messages' texts).
    gcMsgFaceBlendNotMade = 12176,     // 17452: no blend runs between the face sets
    gcMsgFaceBlendTooLarge = 12177,    // 17454 to 17459: the blend does not fit the faces
    gcMsgFaceBlendHoldLineOff = 12178, // 17460: a hold line lies off the faces
    gcMsgFaceBlendHoldLines = 12179,   // 17461, 17462: the hold lines do not make one blend
    gcMsgFaceBlendNoSurface = 12180,   // 17463 to 17465: the blend surface could not be built
    gcMsgFaceBlendBadResult = 12181,   // 17466: what the blend made is not valid
    gcMsgFaceBlendBadFaces = 12182,    // 17467 to 17469
    gcMsgFaceBlendFailed = 12241,      // 17453 and any other result token

    // Vertex chamfers.
    gcMsgVertexChamferFailed = 12067,  // no corner piece, a failed knit, or not exactly one body

    // The loft driver.
    gcMsgLoftTooManyEdges = 11947,     // unequal edge counts averaging more than 25 a section
    gcMsgLoftNoCorrespondence = 11948, // the sections' edges or vertices cannot be matched
    gcMsgLoftGuidePositions = 11955,   // a guide meets no vertex of a section

    // Ribs (severity 2).
    gcMsgRibNotMade = 11371,           // no marker line, the thickening failed, no result edge, no root
    gcMsgRibWireNotOpen = 11372,       // the rib's wire has no two free ends
    gcMsgRibScribeFailed = 11373,      // a wire extension or edge could not be scribed (or gave several)
    gcMsgRibDiscStays = 11391,         // the disc's boundary would stay in the united body
    gcMsgRibDraftFailed = 11392,       // the depth cut kept no marker face, or the taper failed
    gcMsgRibWireCrossesItself = 11423, // the extended wire intersects itself
    gcMsgRibDepthCutStays = 11638,     // a depth-cut edge would stay in the united body

    // Guided-sweep frames (the guide messages' texts carry the 1-based guide number).
    gcMsgGuidedSweepNoPathCurve = 11958, // the path could not be made into a B-curve
    gcMsgGuideMissesProfile = 11959,     // a guide does not meet the profile
    gcMsgGuideNoCurve = 11960,           // a guide could not be made into a B-curve
    gcMsgGuidedSweepTooFew = 11971,      // fewer than two placements result

    // Loft sections and guides.
    gcMsgSectionDegenerate = 11504,    // section points coincide, or a section lies along the loft
    gcMsgSectionNoSurface = 11505,     // a section's face takes no plane
    gcMsgSectionNoStart = 11506,       // no fin of a section starts at, or runs through, its point
    gcMsgGuideNotFitted = 11946,       // (with the guide's number) a guide cannot be made into a B-curve

    // Loft builders (side sheets, single-edge loops, guided lofts).
    gcMsgLoftSideFailed = 10355,        // a side sheet or surface of a loft could not be made
    gcMsgLoftSewFailed = 10907,         // the side sheets of a loft could not be sewn
    gcMsgLoftClosedTwoSections = 11942, // a closed loft has only two distinct edges at a position
    gcMsgLoftGuideNoParams = 11943,     // guides not compatible, or no parameters along the one guide
    gcMsgLoftGuidedNoParams = 11944,    // no section parameters along the first guide of a guided loft
    gcMsgLoftNotClosed = 11945,         // the loft's caps can be neither knitted nor closed into a solid

    // Guides on loft sections (the text carries the 1-based guide number).
    gcMsgGuideOffSectionVertex = 11957, // a guide's crossing lies on no vertex of the section

    // Path sweeps (the segment messages' texts carry the 1-based segment number).
    gcMsgPathNotChained = 11512,       // the path's edges do not chain from the start point
    gcMsgPathSegmentFailed = 11950,    // a segment failed, or its topology value changed
    gcMsgPathNoFarCap = 11952,         // no far cap is found after a segment
    gcMsgPathCapsNotKnitted = 11953,   // a closed path's caps could not be knitted
    gcMsgPathSweepBadTopology = 11954, // the result's topology or faces do not check

    // Part files.
    gcMsgRestoreFailed = 10087,        // a part file could not be read (any fault but 922, 970)
    gcMsgRestoreNoFile = 10696,        // kernel fault 922: the part file could not be opened
    gcMsgRestoreNotPartFile = 12317,   // kernel fault 970: the file is no valid part file

    // Sheet metal: line cuts, caps united through middle bodies, plane-cylinder mapping.
    gcMsgSheetNoWrappedEdge = 20001,   // no edge could be made for a wrapped or unrolled curve
    gcMsgSheetNoPiece = 20009,         // a section gave no piece; scribing gave the wrong count
    gcMsgSheetCutFailed = 20018,       // a cut sheet, section, unite or SP-curve step failed;
                                       // a bend's top face has more than four neighbours; a
                                       // region's face sheet, outline or bend edges failed
    gcMsgSheetImprintFailed = 20040,   // the cut sheet's imprint made no matching new edges

    // Sheet-metal bends: the finder's candidate states.
    gcMsgBendEndTouchesFarFace = 20030,  // a slanted convex end face touches the face across
    gcMsgBendEndIncomplete = 20031,      // a bend coedge or an end's neighbour face is missing
    gcMsgBendNotConstantThickness = 20032, // the sides' thicknesses differ, or no opposite faces
    gcMsgBendEdgeConvex = 20033,         // the edge is convex
    gcMsgBendEndBothConcave = 20042,     // both neighbouring edges at an end are concave

    // Sheet-metal regions.
    gcMsgRegionExtrasApart = 20054,    // extra bodies do not join into one body, or the features are lost

    // Weld beads, weld blend data and weld sections.
    gcMsgWeldUniteFailed = 11569,      // the placed parts could not be united; the bead's subtraction failed
    gcMsgWeldNoContact = 11576,        // the weld faces of the two parts share no edge (do not touch)
    gcMsgWeldChainCount = 11629,       // a part's weld boundary does not make exactly two chains
    gcMsgWeldNoPickedChain = 11572,    // the reference face or the contact edges pick no chain
    gcMsgWeldChainsMixed = 11635,      // chains partly closed and partly open, or the parts disagree
    gcMsgWeldBodiesClash = 11636,      // the two parts clash at a weld face
    gcMsgWeldSectionInLine = 11799,    // the section's points lie on one line
    gcMsgWeldChordTooShort = 12091,    // the first profile's chord is shorter than 0.0005
    gcMsgWeldProfile1Size = 11624,     // the first profile is an arc of a size below 1e-5
    gcMsgWeldProfile2Size = 11627,     // the second profile is an arc of a size below 1e-5
    gcMsgWeldInnerSections = 11820,    // chains of a closed weld with different vertex counts
    gcMsgWeldSeveralBeads = 12237,     // the bead's subtraction left more than one body

    // Dome feature (severity 2).
    gcMsgDomeNotPlanar = 11928,        // the face is not planar
    gcMsgDomeManyLoops = 11924,        // the face has more than one loop
    gcMsgDomeFailed = 11925,           // no base point, or no dome surface or body
    gcMsgDomeNoApexSurface = 11926,    // the four-sided surface does not reach the apex
    gcMsgDomeReplaceFailed = 11927,    // the face's geometry could not be exchanged
    gcMsgDomeCheckFailed = 11929,      // the changed face or a neighbour fails the check
    gcMsgDomeObstructed = 11975,       // the body blocks the apex, or an inconsistent face pair
};
