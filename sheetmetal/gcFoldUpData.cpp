/*
 * Takes its values from the bend once, at construction; a null bend leaves every member
 * default-constructed.
 */
#include "sheetmetal/gcFoldUpData.h"
#include "sheetmetal/gcBendData.h"

gcFoldUpData_c::gcFoldUpData_c(const gcBendData_c* bend) {
    if (bend == nullptr) return;
    flatBendLineStart = bend->getBendLineStart();
    flatBendLineEnd = bend->getBendLineEnd();
    fixedToMovingDir = bend->getFixedToMovingDir();
    preBendNormal = bend->getPreBendNormal();
}
