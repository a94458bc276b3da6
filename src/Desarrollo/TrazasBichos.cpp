// Character overlays: the characters' tokens by class, the windows' and doors' reference points,
// and the bone traces recorded this frame.
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/TablaTrazasHuesos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cmath>

namespace {

int32_t g_ClaseTokensTraza = 1;

int32_t EnteroPixelBichos(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

// 1 living, 2 fences, 3 doors and windows, 4 the rest.
int32_t ClaseTokenBicho(const Bicho& b) {
    if (b.IsAliadoOrControlado()) return 1;
    switch (b.tipo) {
        case 8:
        case 22:
        case 28:
        case 30:
        case 46:
        case 62:
        case 74:
        case 75: return 1;
        case 4: return 2;
        case 1:
        case 2: return 3;
        default: return 4;
    }
}

} // namespace

int32_t ActualizaClaseTokensTraza(int32_t& opciones) {
    for (int32_t bit = 3; bit >= 0; bit--)
        if (opciones & (1 << bit)) {
            g_ClaseTokensTraza = bit + 1;
            break;
        }
    opciones &= ~0xF;
    return g_ClaseTokensTraza;
}

int32_t GetClaseTokensTraza() { return g_ClaseTokensTraza; }
void SetClaseTokensTraza(int32_t clase) { g_ClaseTokensTraza = clase; }

void TrazaTokensBichos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    const int32_t clase = ActualizaClaseTokensTraza(OpcionesTrazasVisor[id]);
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const uint16_t amarillo = area.GetColor(255, 255, 0);
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        const Bicho* b = it.Get();
        // Characters held by another (contents, passengers, hidden occupants) are not shown.
        if (!b || b->escenario != c.escenario || b->contenedor || b->portador) continue;
        if (ClaseTokenBicho(*b) != clase) continue;
        const char* nombre = b->GetNombreToken();
        if (!nombre) continue;
        const Vec2 q = ProyectaPuntoPantalla(c, Vec3{b->pos[0], b->pos[1], b->pos[2]});
        area.PrintfSistema(EnteroPixelBichos(q.x), EnteroPixelBichos(q.y), amarillo, 0, "%s", nombre);
    }
}

bool GetPuntoVentanaPuertaTraza(const Bicho& b, Vec3& punto, int32_t& escenario) {
    const float* p = nullptr;
    if (b.tipo == TPB_VENTANA) {
        if (const auto* d = dynamic_cast<const DatosVentana*>(b.datosTipo)) p = d->pos, escenario = d->escenario;
    } else if (b.tipo == TPB_PUERTA) {
        if (const auto* d = dynamic_cast<const DatosPuerta*>(b.datosTipo)) p = d->pos, escenario = d->escenario;
    }
    if (!p) return false;
    punto = Vec3{p[0], p[1], p[2]};
    return true;
}

void TrazaVentanasPuertas(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const uint16_t cian = area.GetColor(0, 255, 255);
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Vec3 p;
        int32_t escenario = -1;
        if (it.Get() && GetPuntoVentanaPuertaTraza(*it.Get(), p, escenario) && escenario == c.escenario) {
            const Vec2 q = ProyectaPuntoPantalla(c, p);
            const int32_t x = EnteroPixelBichos(q.x), y = EnteroPixelBichos(q.y);
            area.DrawLinea(x - 5, y - 5, x + 5, y + 5, cian, DIBUJO_NORMAL);
            area.DrawLinea(x + 5, y - 5, x - 5, y + 5, cian, DIBUJO_NORMAL);
        }
    }
}

void TrazaHuesos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!GetCamaraTraza(visor, c)) return;
    const uint32_t n = TablaTrazasHuesos::GetNum();
    if (n > 0) area.PrintfSistema(10, 35, area.GetColor(255, 255, 0), 0, "Num trazas huesos: %d", int32_t(n));
    const uint16_t verde = area.GetColor(0, 255, 0), blanco = area.GetColor(255, 255, 255);
    for (uint32_t i = 0; i < n; i++) {
        const TrazaHueso* t = TablaTrazasHuesos::Get(i);
        if (!t) break;
        const Vec3 a{t->a[0], t->a[1], t->a[2]};
        if (t->tipo == 1)
            DibujaCruzTraza(area, c, a, t->escenario, verde);
        else
            DibujaSegmentoTraza(area, c, a, Vec3{t->b[0], t->b[1], t->b[2]}, blanco);
    }
}
