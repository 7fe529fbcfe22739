#pragma once
// People: officials, servants, wives, children, prisoners, soldiers, drawn from a few rules so that
// each looks like someone of their own (face, hair and robe follow their number).
#include <cstdint>

#include "tools/artgen/Canvas.h"

namespace artgen::people {

enum class Kind { Man, Woman, Boy, Girl, Baby, Elder, Prisoner, Guard, General, Maid };

struct Person {
    Kind kind = Kind::Man;
    std::uint32_t seed = 0;
    Colour robe, trim, skin, hair;
    int hairStyle = 0;   // per kind: 0..3
    int hat = 0;         // 0 none, 1 official's winged cap, 2 scholar's cap, 3 helmet, 4 hood
    bool beard = false;
    bool armour = false;
    int badge = -1;      // rank badge on the chest, -1 none, else its colour index
};

// A person of a kind with looks that follow the seed.
Person make(Kind kind, std::uint32_t seed);

enum Part { Head = 1, Body = 2, Whole = 3 };

// The person standing in the box (the box is the figure from the top of the hair to the feet).
// `headShare` is the part of the height the head takes (hair included).
void draw(Canvas& c, const Person& p, const Box& figure, int parts = Whole, double headShare = 0);

// A head-and-shoulders portrait filling the box.
void portrait(Canvas& c, const Person& p, const Box& b);

}  // namespace artgen::people
