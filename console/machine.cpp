// Placeholder until this file is written.
#include "console/machine.h"

#include "viewer/notbuilt.h"

namespace console {

// The cursor's cell and shape start from the parameter config, not from the member config_, so
// these initialisers hold whatever order the class declares its members in. A new initialiser that
// read config_ would depend on that order.
Machine::Machine(Edge& edge, DisplayConfig config) : edge_(edge), config_(config), cursorRow_(config.cursorRow), cursorColumn_(config.cursorColumn), cursorStart_(config.cursorStart), cursorEnd_(config.cursorEnd) {}
void Machine::dosCharOut(uint8_t) { notBuilt("dosCharOut"); }
// A body that promises a value but has no return statement is sound only while notBuilt does not
// return. Reaching the closing brace would be undefined behaviour, whereas the void methods would
// simply come back to their caller.
uint8_t Machine::dosDirectInput() { notBuilt("dosDirectInput"); }
uint8_t Machine::dosInput() { notBuilt("dosInput"); }
uint8_t Machine::dosInputStatus() { notBuilt("dosInputStatus"); }
DosResult Machine::dosCreate(const std::string&, uint16_t) { notBuilt("dosCreate"); }
DosResult Machine::dosClose(uint16_t) { notBuilt("dosClose"); }
DosResult Machine::dosWrite(uint16_t, std::span<const uint8_t>) { notBuilt("dosWrite"); }
void Machine::dosTerminate(uint8_t) { notBuilt("dosTerminate"); }
void Machine::biosSetCursorShape(uint8_t, uint8_t) { notBuilt("biosSetCursorShape"); }
void Machine::biosSetCursorPosition(uint8_t, uint8_t, uint8_t) { notBuilt("biosSetCursorPosition"); }
CursorInfo Machine::biosReadCursor(uint8_t) const { notBuilt("biosReadCursor"); }
void Machine::biosScrollUp(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) { notBuilt("biosScrollUp"); }
void Machine::biosWriteCharAttr(uint8_t, uint8_t, uint8_t, uint16_t) { notBuilt("biosWriteCharAttr"); }
void Machine::biosWriteChar(uint8_t, uint8_t, uint16_t) { notBuilt("biosWriteChar"); }
void Machine::biosSetBorder(uint8_t) { notBuilt("biosSetBorder"); }
uint16_t Machine::biosEgaInfo(uint16_t) const { notBuilt("biosEgaInfo"); }
uint16_t Machine::biosEquipmentList() const { notBuilt("biosEquipmentList"); }
uint16_t Machine::mouseReset() { notBuilt("mouseReset"); }
ButtonPress Machine::mouseButtonPress(uint16_t) { notBuilt("mouseButtonPress"); }
// Shares its name with the two-argument mouseMotion further down, and both pass the same string to
// notBuilt, so that string alone does not tell which overload was called.
MotionCounters Machine::mouseMotion() { notBuilt("mouseMotion"); }
uint8_t Machine::portIn(uint16_t) { notBuilt("portIn"); }
void Machine::portOut(uint16_t, uint8_t) { notBuilt("portOut"); }
uint8_t Machine::videoRead(uint16_t, uint16_t) const { notBuilt("videoRead"); }
void Machine::videoWrite(uint16_t, uint16_t, uint8_t) { notBuilt("videoWrite"); }
void Machine::keyBytes(std::span<const uint8_t>) { notBuilt("keyBytes"); }
void Machine::mousePress(MouseButton) { notBuilt("mousePress"); }
void Machine::mouseRelease(MouseButton) { notBuilt("mouseRelease"); }
void Machine::mouseMotion(int, int) { notBuilt("mouseMotion"); }
void Machine::inputEnded() { notBuilt("inputEnded"); }
// Hands out a reference, so whatever it refers to has to outlive the call; a local object would
// not do.
const TextBuffer& Machine::textBuffer(uint16_t) const { notBuilt("textBuffer"); }
uint16_t Machine::displaySegment() const { notBuilt("displaySegment"); }
ScreenView Machine::screenView() const { notBuilt("screenView"); }

}  // namespace console
