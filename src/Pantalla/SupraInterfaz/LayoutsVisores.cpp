// The viewer layouts: eleven arrangements of up to six viewers, kept as one table of entries that
// turn into screen rectangles for the area available.
#include "Pantalla/SupraInterfaz/LayoutsVisores.h"

namespace {

// Expands a compact list of rows into a table of layouts and turns an entry into pixels for a
// given area. InitLayoutsVisores rebuilds the table from the rows, GetLayoutVisores builds it on
// first use, and CalculaRectEntrada resolves the relative values and closes small gaps at the
// right and bottom edges.
LayoutVisores g_Layouts[kNumLayouts];

// One row of the source table: x, y, width, height and their multipliers.
struct FilaLayout {
    int32_t layout;
    int32_t x, y, ancho, alto;
    int32_t mx, my, mancho, malto;
};

// Row order matters: rows of one layout become its viewers 0, 1, 2 and so on. Layout 10 has no row
// and stays at zero viewers.
constexpr FilaLayout kFilas[] = {
    {0, 0, 0, -1, -1, 1, 1, 1, 1},  {1, 0, 0, -2, -1, 1, 1, 1, 1},   {1, -2, 0, -2, -1, 1, 1, 1, 1},
    {2, 0, 0, -1, -2, 1, 1, 1, 1},  {2, 0, -2, -1, -2, 1, 1, 1, 1},  {3, 0, 0, -3, -1, 0, 0, 2, 1},
    {3, -3, 0, -3, -2, 2, 1, 1, 1}, {3, -3, -2, -3, -2, 2, 1, 1, 1}, {4, 0, 0, -2, -1, 1, 1, 1, 1},
    {4, -2, 0, -2, -2, 1, 1, 1, 1}, {4, -2, -2, -2, -2, 1, 1, 1, 1}, {5, 0, 0, -2, -2, 1, 1, 1, 1},
    {5, 0, -2, -2, -2, 1, 1, 1, 1}, {5, -2, 0, -2, -1, 1, 0, 1, 1},  {6, 0, 0, -2, -2, 1, 1, 1, 1},
    {6, -2, 0, -2, -2, 1, 1, 1, 1}, {6, 0, -2, -2, -2, 1, 1, 1, 1},  {6, -2, -2, -2, -2, 1, 1, 1, 1},
    {7, 0, -2, -1, -2, 1, 1, 1, 1}, {7, 0, 0, -3, -2, 1, 1, 1, 1},   {7, -3, 0, -3, -2, 1, 1, 1, 1},
    {7, -3, 0, -3, -2, 2, 1, 1, 1}, {8, 0, -2, -2, -2, 1, 1, 1, 1},  {8, -2, -2, -2, -2, 1, 1, 1, 1},
    {8, 0, 0, -3, -2, 1, 1, 1, 1},  {8, -3, 0, -3, -2, 1, 1, 1, 1},  {8, -3, 0, -3, -2, 2, 1, 1, 1},
    {9, 0, 0, -3, -2, 1, 1, 1, 1},  {9, -3, 0, -3, -2, 1, 1, 1, 1},  {9, -3, 0, -3, -2, 2, 1, 1, 1},
    {9, 0, -2, -3, -2, 1, 1, 1, 1}, {9, -3, -2, -3, -2, 1, 1, 1, 1}, {9, -3, -2, -3, -2, 2, 1, 1, 1},
};

int32_t Valor(int32_t v, int32_t m, int32_t disponible) {
    // The division truncates before the multiplier applies: -3 with multiplier 2 on 640 gives 213
    // * 2 = 426.
    int64_t base = v >= 0 ? int64_t(v) : int64_t(disponible / -int64_t(v));
    return int32_t(base * m);
}

} // namespace

void InitLayoutsVisores() {
    // Emptied first, because the rows are appended and a second call would otherwise run past the
    // six entries.
    for (LayoutVisores& l : g_Layouts) l = LayoutVisores{};
    for (const FilaLayout& f : kFilas) {
        LayoutVisores& l = g_Layouts[f.layout];
        EntradaLayout& e = l.entradas[l.numVisores++];
        e = {1, f.x, f.y, f.ancho, f.alto, f.mx, f.my, f.mancho, f.malto};
    }
}

const LayoutVisores* GetLayoutVisores(int32_t n) {
    if (n < 0 || n >= kNumLayouts) return nullptr;
    if (g_Layouts[0].numVisores == 0) InitLayoutsVisores();
    return &g_Layouts[n];
}

GERectangulo CalculaRectEntrada(const EntradaLayout& e, int32_t ancho, int32_t alto) {
    GERectangulo r;
    r.x = Valor(e.x, e.mx, ancho);
    r.y = Valor(e.y, e.my, alto);
    r.ancho = Valor(e.ancho, e.mancho, ancho);
    r.alto = Valor(e.alto, e.malto, alto);
    if (e.y < -1) r.alto += 1;
    // Takes up the pixels lost to truncation: on 640, a last third at 426 is 213 wide and ends at
    // 639, so it is widened to 214.
    if (r.x + r.ancho > ancho - 3 && r.x + r.ancho != ancho) r.ancho = ancho - r.x;
    if (r.y + r.alto > alto - 3 && r.y + r.alto != alto) r.alto = alto - r.y;
    return r;
}
