#include "ui/shell/kit/Palette.h"

namespace harvex::palette
{

// The composited greys (50, 51, 73, 74, 195, 275 ... 320) are stored as their results; the tests
// derive each again from its recipe.
const Entry entries[57] = {
    {0, 0xff000000},    {1, 0xffffffff},      {3, 0x00ffffff},   {2, 0x00000000},   {10, 0xffd3d3d3},
    {11, 0xff555555},   {50, 0x83070a10},     {51, 0x87010203},  {70, 0xff425665},  {71, 0xff05090c},
    {72, 0xff22272e},   {73, 0x383d606c},     {74, 0x6b061017},  {100, 0xff02a3da}, {110, 0xfff2545b},
    {120, 0xff7fb800},  {130, 0xfff4f01e},    {140, 0xff353845}, {150, 0xfff8f278}, {151, 0xffff8c19},
    {152, 0xffe67300},  {100001, 0xffd2c9ad}, {190, 0xff0b0d0e}, {195, 0xff1a1c1d}, {200, 0xff17191d},
    {205, 0xff1d2126},  {207, 0xff5e626e},    {210, 0xff22252a}, {215, 0xff2a2f35}, {220, 0xff333943},
    {230, 0xff3c434f},  {240, 0xff3f4349},    {250, 0xff46505a}, {260, 0xff586069}, {270, 0xff7c848c},
    {275, 0xffbcc1c5},  {277, 0xffcccfd2},    {278, 0xffe1e3e5}, {280, 0xffa9b7c5}, {285, 0xffd4dbe2},
    {287, 0xffe5e9ed},  {290, 0xffb0b2b6},    {295, 0xffcbcccf}, {300, 0xffdde1e3}, {305, 0xffe0e3e7},
    {307, 0xffe3e6e9},  {308, 0xffe5e8eb},    {309, 0xffe9ebee}, {310, 0xffedeff1}, {312, 0xfff0f2f3},
    {313, 0xfff2f3f5},  {315, 0xfff6f7f8},    {318, 0xfff8f9f9}, {320, 0xfffbfbfc}, {400, 0xff687987},
    {5000, 0xff848f9c}, {6000, 0xffabb0b6},
};

} // namespace harvex::palette
