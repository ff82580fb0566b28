// The process-wide settings the host gives the geometry core: names written into part
// files, body checking, system and user tolerances, entity matching and dump switches.
#pragma once
#include "kernel/gcExport.h"
#include "mfc/CString.h"

class ZEPGCU_API gcTolerances_c {
public:
    gcTolerances_c() = default;

    double getBCurveOutputTol() const { return BCurveOutputTol; }
    void setBCurveOutputTol(double v) { BCurveOutputTol = v; }
    double getBCurveNonRationalOutputTol() const { return BCurveNonRationalOutputTol; }
    void setBCurveNonRationalOutputTol(double v) { BCurveNonRationalOutputTol = v; }
    double getUVCurveOutputTol() const { return UVCurveOutputTol; }
    void setUVCurveOutputTol(double v) { UVCurveOutputTol = v; }
    double getInitGapBoundWidth() const { return InitGapBoundWidth; }
    void setInitGapBoundWidth(double v) { InitGapBoundWidth = v; }
    // -1.0 means unset: the readers use their own value.
    double getSurfChordTessellationTol() const { return SurfChordTessellationTol; }
    void setSurfChordTessellationTol(double v) { SurfChordTessellationTol = v; }
    double getSurfAngularTessellationTol() const { return SurfAngularTessellationTol; }
    void setSurfAngularTessellationTol(double v) { SurfAngularTessellationTol = v; }
    double getCurveChordTessellationTol() const { return CurveChordTessellationTol; }
    void setCurveChordTessellationTol(double v) { CurveChordTessellationTol = v; }

private:
    double BCurveOutputTol = 0.01;
    double BCurveNonRationalOutputTol = 0.001;
    double UVCurveOutputTol = 0.0;
    double InitGapBoundWidth = 0.0;
    double SurfChordTessellationTol = -1.0;
    double SurfAngularTessellationTol = -1.0;
    double CurveChordTessellationTol = -1.0;
};

class ZEPGCU_API gcEnvironment_c {
public:
    // The single instance; never null.
    static gcEnvironment_c* get();

    int getDateCode() const { return dateCode; }
    void setDateCode(int v) { dateCode = v; }
    const CString& getCompanyName() const { return companyName; }
    void setCompanyName(const CString& v) { companyName = v; }
    const CString& getAppName() const { return appName; }
    void setAppName(const CString& v) { appName = v; }

    int getBodyCheckingOn() const { return bodyCheckingOn; }
    // Stores on as given and switches the kernel's checking (interface parameter 7).
    void setBodyCheckingOn(int on);

    const gcTolerances_c& getSysTolerances() const { return sysTolerances; }
    const gcTolerances_c& getUserTolerances() const { return userTolerances; }
    gcTolerances_c* getUserTolerancesToUpdate() { return &userTolerances; }

    int getMatchBodies() const { return matchBodies; }
    void setMatchBodies(int v) { matchBodies = v; }
    int getPropergateSketchTol() const { return propergateSketchTol; }
    void setPropergateSketchTol(int v) { propergateSketchTol = v; }
    int getDumpParaInfoForNewFeature() const { return dumpParaInfoForNewFeature; }
    void setDumpParaInfoForNewFeature(int v) { dumpParaInfoForNewFeature = v; }
    int getDumpParaInfo() const { return dumpParaInfo; }
    void setDumpParaInfo(int v) { dumpParaInfo = v; }

    // appName, "-<dateCode>, ", then the kernel version text.
    CString getCombinedVersion() const;

private:
    int dateCode = 0;
    CString companyName;
    CString appName;
    int bodyCheckingOn = 0;
    gcTolerances_c sysTolerances;
    gcTolerances_c userTolerances;
    int matchBodies = 0;
    int propergateSketchTol = 1;
    int dumpParaInfoForNewFeature = 0;
    int dumpParaInfo = 0;
};

// Turns entity matching on for a scope (when on is not 0) and restores the value it found.
class ZEPGCU_API gcDoMatchRegion_c {
public:
    explicit gcDoMatchRegion_c(int on);
    ~gcDoMatchRegion_c();
    gcDoMatchRegion_c(const gcDoMatchRegion_c&) = delete;
    gcDoMatchRegion_c& operator=(const gcDoMatchRegion_c&) = delete;

private:
    int saved;
};
