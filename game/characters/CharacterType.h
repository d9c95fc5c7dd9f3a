/*
 * Defines the kinds of character together with the two specialisations that let data code handle
 * them. The enumerators give the numbers, OrdinalNames gives the text at the same positions, and
 * the FieldCodec hands the type to the shared ordinal codec. A change to the enum therefore has to
 * be matched in the name table.
 */
#pragma once
// Every kind of person or creature. The ordinal is what level data, catalogues and couple
// records store, so every value keeps its number; the constant names build child ids
// ("Eur" + "Afr"), so catalogue content uses exactly these names.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/Data.h"

namespace roomhop {

// The values run from 0 to 85 without a gap, because the name table is laid out by position. A new
// kind goes at the end as 86, with its name appended below and the array size raised to 87. The
// fixed int32_t base means a variable of this type can hold a number outside the list, which then
// has no name.
enum class CharacterType : int32_t {
    Eur = 0,  // the default kind: the fallback wherever a kind is missing
    Afr = 1,
    Ork = 2,
    Dog = 3,
    Cat = 4,
    Horse = 5,
    Sheep = 6,
    Cow = 7,
    Chicken = 8,
    Lion = 9,
    Goat = 10,
    Pig = 11,
    Rabbit = 12,
    Duck = 13,
    Spider = 14,
    Toucan = 15,
    Alien = 16,
    AlienGray = 17,
    Bat = 18,
    Gorilla = 19,
    Mummy = 20,
    Ghost = 21,
    Pirate = 22,
    Ninja = 23,
    Skeleton = 24,
    Vampire = 25,
    Witch = 26,
    Wolf = 27,
    Fox = 28,
    Panda = 29,
    Elephant = 30,
    Tiger = 31,
    Bear = 32,
    Raccoon = 33,
    Monkey = 34,
    Fennec = 35,
    Cyclops = 36,
    Stickman1 = 37,
    Stickman2 = 38,
    Stickman3 = 39,
    Dolphin = 40,
    Mermaid = 41,
    Crab = 42,
    Octopus = 43,
    Shark = 44,
    Zebra = 45,
    Giraffe = 46,
    Hippo = 47,
    Rhino = 48,
    Kangaroo = 49,
    Koala = 50,
    Camel = 51,
    Crocodile = 52,
    Frog = 53,
    Zombie = 54,
    Devil = 55,
    Succube = 56,
    Snake = 57,
    Cerberus = 58,
    Dragon = 59,
    Troll = 60,
    Goblin = 61,
    Woodpecker = 62,
    Penguin = 63,
    Parrot = 64,
    Owl = 65,
    Flamingo = 66,
    Eagle = 67,
    Deer = 68,
    Angel = 69,
    Unicorn = 70,
    Phoenix = 71,
    Knight = 72,
    Elf = 73,
    Dwarf = 74,
    Giant = 75,
    Robot = 76,
    Wizard = 77,
    Mouse = 78,
    Squirrel = 79,
    Hedgehog = 80,
    Turtle = 81,
    Seal = 82,
    Walrus = 83,
    Beaver = 84,
    Yeti = 85,
};

template <>
struct OrdinalNames<CharacterType> {
    // Position equals ordinal: Eur = 0 is first and Yeti = 85 is the last of 86. The rows hold
    // eight names each, so Bat = 18 is the third name of the third row (2 * 8 + 2). A name too
    // many does not compile, but one too few leaves an empty name at the end, and two swapped
    // names go unnoticed.
    static constexpr std::array<std::string_view, 86> Values{
        "Eur",      "Afr",       "Ork",      "Dog",     "Cat",       "Horse",     "Sheep",      "Cow",
        "Chicken",  "Lion",      "Goat",     "Pig",     "Rabbit",    "Duck",      "Spider",     "Toucan",
        "Alien",    "AlienGray", "Bat",      "Gorilla", "Mummy",     "Ghost",     "Pirate",     "Ninja",
        "Skeleton", "Vampire",   "Witch",    "Wolf",    "Fox",       "Panda",     "Elephant",   "Tiger",
        "Bear",     "Raccoon",   "Monkey",   "Fennec",  "Cyclops",   "Stickman1", "Stickman2",  "Stickman3",
        "Dolphin",  "Mermaid",   "Crab",     "Octopus", "Shark",     "Zebra",     "Giraffe",    "Hippo",
        "Rhino",    "Kangaroo",  "Koala",    "Camel",   "Crocodile", "Frog",      "Zombie",     "Devil",
        "Succube",  "Snake",     "Cerberus", "Dragon",  "Troll",     "Goblin",    "Woodpecker", "Penguin",
        "Parrot",   "Owl",       "Flamingo", "Eagle",   "Deer",      "Angel",     "Unicorn",    "Phoenix",
        "Knight",   "Elf",       "Dwarf",    "Giant",   "Robot",     "Wizard",    "Mouse",      "Squirrel",
        "Hedgehog", "Turtle",    "Seal",     "Walrus",  "Beaver",    "Yeti"};
};

}  // namespace roomhop

// Stands outside roomhop because a specialisation has to be declared in a namespace that encloses
// its template. It must be seen before any code uses the codec for this type.
template <>
struct engine::FieldCodec<roomhop::CharacterType> : roomhop::OrdinalEnumCodec<roomhop::CharacterType> {};
