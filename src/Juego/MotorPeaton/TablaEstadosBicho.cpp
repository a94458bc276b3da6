// The body measures of the physical states.
#include "Juego/MotorPeaton/TablaEstadosBicho.h"

namespace {

struct Entrada {
    int32_t codigo;
    FilaEstadoBicho fila;
};

const Entrada kFilas[] = {
    {1, {50, 50, 12, 0, 0}},    {5, {10, 10, 17, -5, 0}},  {6, {10, 10, 12, 0, 10}},  {16, {25, 25, 12, 0, 12}},
    {17, {10, 10, 18, -6, 12}}, {18, {25, 25, 12, 0, 12}}, {19, {50, 50, 12, 0, 12}}, {25, {50, 50, 12, 0, 12}},
    {11, {10, 10, 18, -6, 0}},  {12, {40, 40, 12, 0, 0}},  {26, {25, 25, 12, 0, 12}}, {29, {40, 40, 12, 0, 12}},
    {27, {50, 50, 12, 0, 0}},   {7, {0, 0, 12, 0, 17}},    {33, {0, 0, 12, 0, 17}},   {34, {0, 0, 12, 0, 17}},
    {39, {50, 50, 12, 0, 16}},  {38, {50, 50, 12, 0, 12}},
};

const FilaEstadoBicho kPorDefecto{};

} // namespace

const FilaEstadoBicho& GetFilaEstadoBicho(int32_t estadoBicho) {
    for (const Entrada& e : kFilas)
        if (e.codigo == estadoBicho) return e.fila;
    return kPorDefecto;
}
