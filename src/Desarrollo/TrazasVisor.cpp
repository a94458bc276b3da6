// Viewer overlays about the view itself: the compass and axes at the viewer's centre, and the
// clipboard marker and the exit points.
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cmath>

// Draws overlays that explain a view: a compass with axes, a clipboard marker and numbered exit
// points. The handlers first obtain the viewer's camera and give up without one, then pass it with
// world positions to drawing helpers that need no viewer. World points are projected to the
// screen, and a projection that is not finite or is too large is dropped before conversion to
// integers. Compass sizes are divided by the camera scale, so they stay constant in pixels, while
// the markers' crosses are laid out directly in pixels.
void DibujaCoordenadasTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& centro) {
    const float escala = c.transformacion.escala;
    // A zero scale would make the reciprocal below infinite, and the finite test also stops a NaN.
    if (!std::isfinite(escala) || !(escala > 0)) return;
    // Pixel lengths as world lengths.
    const float k = 1.0f / escala;
    const uint16_t azul = area.GetColor(0, 0, 255), amarillo = area.GetColor(255, 255, 0);
    static const char* const kGrados[4] = {"0", "90", "180", "270"};
    // A full turn spans the 32-bit range, so 0x40000000 is a quarter turn and i = 3 gives
    // 0xC0000000, labelled 270. At scale 2, k is 0.5 and the inner radius is 100 world units.
    for (uint32_t i = 0; i < 4; i++)
        DibujaRadioTextoTraza(area, c, centro, i * 0x40000000u, 200 * k, 225 * k, azul, kGrados[i]);
    const Vec3 ejes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const char* const kEjes[3] = {"X", "Y", "Z"};
    for (int32_t i = 0; i < 3; i++) {
        const Vec3& e = ejes[i];
        DibujaSegmentoTraza(area, c, centro,
                            Vec3{centro.x + 150 * k * e.x, centro.y + 150 * k * e.y, centro.z + 150 * k * e.z},
                            amarillo);
        const Vec2 t = ProyectaPuntoPantalla(
            c, Vec3{centro.x + 175 * k * e.x, centro.y + 175 * k * e.y, centro.z + 175 * k * e.z});
        // Converting a float outside the int32_t range is undefined behaviour, so far-off labels
        // are skipped before the cast.
        if (std::isfinite(t.x) && std::isfinite(t.y) && std::fabs(t.x) < 1e7f && std::fabs(t.y) < 1e7f)
            area.DrawTextoSistema(int32_t(t.x), int32_t(t.y), amarillo, 0, kEjes[i]);
    }
}

void TrazaCoordenadas(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!GetCamaraTraza(visor, c)) return;
    float centro[3] = {};
    visor.GetCentro(centro, 0);
    DibujaCoordenadasTraza(area, c, Vec3{centro[0], centro[1], centro[2]});
}

MarcaPortapapelesTraza g_MarcaPortapapelesTraza;

void DibujaMarcaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, uint16_t color1, uint16_t color2,
                      bool linea) {
    const Vec2 q = ProyectaPuntoPantalla(c, p);
    // The 1e7 limit also leaves ample room for the 10-pixel arms added to the integer coordinates.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > 1e7f || std::fabs(q.y) > 1e7f) return;
    const int32_t x = int32_t(q.x), y = int32_t(q.y);
    area.DrawLinea(x - 10, y + 10, x + 10, y - 10, color1, DIBUJO_NORMAL);
    area.DrawLinea(x + 10, y + 10, x - 10, y - 10, color1, DIBUJO_NORMAL);
    if (linea) DibujaSegmentoTraza(area, c, p, Vec3{p.x, p.y, p.z + 100}, color2);
}

void TrazaMarcaPortapapeles(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    const MarcaPortapapelesTraza& m = g_MarcaPortapapelesTraza;
    // The camera must be filled in before its scene number is compared, so the order of these
    // tests matters; a negative scene means there is no marker.
    if (m.escenario < 0 || !GetCamaraTraza(visor, c) || m.escenario != c.escenario) return;
    const uint16_t blanco = area.GetColor(255, 255, 255);
    DibujaMarcaTraza(area, c, Vec3{m.punto[0], m.punto[1], m.punto[2]}, blanco, blanco, false);
}

void DibujaPuntosSalidaTraza(GEAreaDibujo& area, const CamaraTraza& c, const std::vector<Mundo::PuntoSalida>& puntos,
                             const Sector* sector) {
    if (!sector) return;
    const uint16_t blanco = area.GetColor(255, 255, 255), cian = area.GetColor(0, 255, 255);
    for (size_t i = 0; i < puntos.size(); i++) {
        const Mundo::PuntoSalida& s = puntos[i];
        // Points of other sectors are skipped but still counted, so the printed number is the
        // index in the whole list: if only points 0 and 2 are here, the labels read 0 and 2.
        if (!s.poligono || s.poligono->GetSector() != sector) continue;
        const Vec3 p{s.pos[0], s.pos[1], s.pos[2]};
        DibujaMarcaTraza(area, c, p, blanco, blanco, false);
        const Vec2 q = ProyectaPuntoPantalla(c, p);
        if (std::isfinite(q.x) && std::isfinite(q.y) && std::fabs(q.x) < 1e7f && std::fabs(q.y) < 1e7f)
            area.PrintfSistema(int32_t(q.x) + 10, int32_t(q.y), cian, 0, "%d", int(i));
    }
}

void TrazaPuntosSalida(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const TablaSectores* tabla = g_Mundo->GetTablaSectores();
    if (!tabla || c.escenario < 0 || c.escenario >= tabla->GetNumSectores()) return;
    DibujaPuntosSalidaTraza(area, c, g_Mundo->puntosSalida, tabla->GetSector(c.escenario));
}
