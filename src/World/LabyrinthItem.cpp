/*
 * Reads a grid of open cells and walls from an item's attributes and steps a token through it.
 * read() fills the grid once its size is accepted, and testMove() answers from that grid.
 * moveLabyrinthItem() asks testMove() before it changes the cell and the screen position together.
 */
#include "World/LabyrinthItem.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/XmlReader.h"
#include "World/WorldContext.h"

#include <cstdint>
#include <cstring>

namespace gloamery {

LabyrinthItem::LabyrinthItem(WorldContext* context) : Item(context) { type = KindLabyrinthItem; }

void LabyrinthItem::markOwnAttributes(AttributeReader& attributes) const
{
    // An attribute newly read in read() belongs in this list too, or it is reported as unknown.
    for (const char* name : {"posX", "posY", "moveSize", "endPosX", "endPosY", "labyrinthWidth", "labyrinthHeight",
                             "labyrinthData"})
        attributes.markKnown(name);
}

bool LabyrinthItem::gridValid() const
{
    // The product is taken in 64 bits, since 65536 x 65536 would overflow a 32-bit int and could
    // slip under the limit.
    return labyrinthWidth > 0 && labyrinthHeight > 0 &&
           static_cast<int64_t>(labyrinthWidth) * labyrinthHeight <= MaxCells;
}

bool LabyrinthItem::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "LabyrinthItem::read() : Invalid XML element!");
        return false;
    }
    if (!readItem(element)) return false;
    AttributeReader attributes(element, "LabyrinthItem::read()");
    attributes.readInt("posX", posX);
    attributes.readInt("posY", posY);
    attributes.readInt("moveSize", moveSize);
    // Whether each was given matters only once the size is known: an 8 x 6 grid with neither gets
    // the goal (7, 5).
    bool hasEndX = attributes.readInt("endPosX", endPosX);
    bool hasEndY = attributes.readInt("endPosY", endPosY);
    attributes.readInt("labyrinthWidth", labyrinthWidth);
    attributes.readInt("labyrinthHeight", labyrinthHeight);
    // Cleared before the size check, so a refused grid or a second read keeps no open cells from
    // before.
    labyrinthData.reset();
    if (!gridValid()) {
        logger.log(Logger::MessageError, "LabyrinthItem::read() : Item '", name, "': a labyrinth of ",
                   labyrinthWidth, " x ", labyrinthHeight, " cells is refused (each side at least 1, at most ",
                   MaxCells, " cells in all); every cell is a wall.");
        return listRead();
    }
    // Without a goal the token aims for the last cell.
    if (!hasEndX) endPosX = labyrinthWidth - 1;
    if (!hasEndY) endPosY = labyrinthHeight - 1;
    if (const char* cells = attributes.text("labyrinthData"))
        readCells(cells);
    else
        logger.log(Logger::MessageWarning, "LabyrinthItem::read() : Item '", name,
                   "' has no labyrinthData; every cell is a wall.");
    return listRead();
}

void LabyrinthItem::readCells(const char* cells)
{
    const size_t count = static_cast<size_t>(labyrinthWidth) * labyrinthHeight;
    const size_t given = std::strlen(cells);
    // Only '1' opens a cell; any other character, a space included, uses up a cell as a wall.
    // Characters beyond count are ignored.
    for (size_t i = 0; i < count && i < given; ++i) labyrinthData[i] = cells[i] == '1';
    if (given < count)
        logger.log(Logger::MessageWarning, "LabyrinthItem::read() : Item '", name, "': labyrinthData gives ", given,
                   " of its ", count, " cells; the others are walls.");
}

bool LabyrinthItem::testMove(int pX, int pY) const
{
    if (!gridValid() || pX < 0 || pY < 0 || pX >= labyrinthWidth || pY >= labyrinthHeight) return false;
    // In a grid 5 wide, cell (3, 2) is bit 3 + 2 * 5 = 13.
    return labyrinthData[static_cast<size_t>(pX) + static_cast<size_t>(pY) * labyrinthWidth];
}

void LabyrinthItem::moveLabyrinthItem(int direction)
{
    int dx = 0, dy = 0;
    switch (direction) {
    case Right: dx = 1; break;
    case Down: dy = 1; break;
    case Left: dx = -1; break;
    case Up: dy = -1; break;
    default: return;
    }
    // Widened: a token read at the edge of int's range does not wrap around.
    const int64_t x = static_cast<int64_t>(posX) + dx, y = static_cast<int64_t>(posY) + dy;
    // Checked while still 64 bits wide, so the casts below cannot lose anything.
    if (x < 0 || y < 0 || x >= labyrinthWidth || y >= labyrinthHeight) return;
    if (!testMove(static_cast<int>(x), static_cast<int>(y))) return;
    posX = static_cast<int>(x);
    posY = static_cast<int>(y);
    // The picture shifts relative to where it stands: with moveSize 40, Left takes 40 from X and
    // leaves Y alone.
    position.X += static_cast<float>(dx) * moveSize;
    position.Y += static_cast<float>(dy) * moveSize;
}

} // namespace gloamery
