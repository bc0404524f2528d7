// Pen pressure of the last mouse event. The window-system glue (tablet_gtk.cpp
// in the toolkit library) stores, before the toolkit handles each mouse event,
// whether the event came with pressure and its value; the edit canvas reads
// both at the start of its own mouse handling.
#pragma once

#include <cstdint>

// The pressure word of the last event with tablet data: 0 none, 65535 full.
extern std::uint16_t tabPressure;
// The last mouse event carried tablet data, so tabPressure belongs to it.
extern bool tabInfoAvailable;

// lround(clamp(p, 0, 1) x 65535); NaN gives 0.
std::uint16_t tabletPressureWord(double p);
// Pressure 0..1 of a word.
inline double tabletPressure(std::uint16_t word) { return word / 65535.0; }

// Records one event's tablet state: its pressure when it has one, else only
// that it had none (the last pressure is kept).
void tabletRecord(bool available, double pressure);
// Test injection: the next mouse events carry (available, pressure word).
void tabletSetForTest(bool available, std::uint16_t pressure);
