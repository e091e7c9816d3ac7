// A program that ends while the toolbar's pictures are still being drawn ahead: the drawing uses
// the application's fonts, so the application object must wait for it before it tears them down.
// Many large sides keep the thread drawing well past the application's end; a drawing that
// outlives the application reaches a font database already gone and the process crashes.
#include "shell/tool_pictures.h"

#include <QApplication>

#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    std::vector<int> sides;
    for (int side = 16; side <= 256; side += 16)
        sides.push_back(side);
    morvena::drawToolPicturesAhead(sides);
    app.reset();
    return 0;
}
