#ifndef GLOAMERY_MEDALS_H
#define GLOAMERY_MEDALS_H

#include "Lumo/PrimitiveTypes.h"

namespace gloamery {

class InventoryBar;
class Progress;
class Scene;
struct MedalThresholds;

// The 21 medals: the rules that win them from the play statistics, and
// where the medal book shows each with its text. A medal is won once and
// never lost; a new one is queued for the bar's announcement.
namespace Medals {

const int Count = 21;

// Wins medal m (0 .. 20) unless it is won already.
void award(Progress& progress, InventoryBar* inventory, int medal);

// The test of one rule (`medalType` 1 .. 8) against the statistics, the
// thresholds and the active scene; any other type does nothing.
void check(int medalType, Progress& progress, const MedalThresholds& thresholds, Scene* activeScene,
           InventoryBar* inventory);

// A hidden-object scene was finished: the finish times shift one place.
void finishedHoScene(Progress& progress);

// The top-left corner of medal m's picture in the book.
lumo::Point2d picturePosition(int medal);
// Medal m's text ("\n" breaks its line).
const char* text(int medal);
// The medal under (x, y) in the open book, won or not; -1 for none.
int hovered(int x, int y);

} // namespace Medals

} // namespace gloamery

#endif
