#ifndef GLOAMERY_LABYRINTHITEM_H
#define GLOAMERY_LABYRINTHITEM_H

#include "World/Item.h"

#include <bitset>

namespace gloamery {

class XmlElement;

// A token moved cell by cell through a grid labyrinth of at most 1024 cells;
// it is drawn and updated as a plain item, and knows its goal cell.
class LabyrinthItem : public Item {
public:
    static constexpr const char* Tag = "labyrinthItem";
    static constexpr int Code = KindLabyrinthItem;
    static constexpr int MaxCells = 1024;
    // The directions of moveLabyrinthItem.
    enum Direction { Right = 1, Down = 2, Left = 3, Up = 4 };

    explicit LabyrinthItem(WorldContext* context = nullptr);

    bool read(XmlElement* element) override;

    // One step in the direction when the neighbouring cell is open; any
    // other direction, a wall or the edge of the grid changes nothing.
    void moveLabyrinthItem(int direction);
    // The cell exists and is open.
    bool testMove(int pX, int pY) const;
    bool finished() const { return posX == endPosX && posY == endPosY; }

    int posX = 0, posY = 0;
    int endPosX = 0, endPosY = 0;
    // Pixels per cell.
    int moveSize = 0;
    int labyrinthWidth = -1, labyrinthHeight = -1;
    // Open cells, row-major: index x + y * width.
    std::bitset<MaxCells> labyrinthData;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;

private:
    // Whether the grid's size was accepted: else every cell is a wall.
    bool gridValid() const;
    void readCells(const char* cells);
};

} // namespace gloamery

#endif
