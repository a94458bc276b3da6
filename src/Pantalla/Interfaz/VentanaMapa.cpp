// The mini map of the items panel.
#include "Pantalla/Interfaz/VentanaMapa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/TablasNombres.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanasTerminal.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/NodoMsb.h"

#include <cstring>
#include <string>
#include <vector>

// Puts a fixed outdoor map, the main viewer's area and the entities' dots through one shared
// projection. Init finds the pictures and sets the projection up; each Draw takes the orientation
// from the main viewer and has Orienta turn the work image and the projection's angle together,
// before the frame and the dots are projected. The mouse takes the opposite way: a pixel of the
// map is unprojected to a world point and the viewer is centred there. The rest hinges on
// escenarioMapa, the index of the outdoor scenario, where a negative value means there is none.
uint8_t VentanaMapa::s_gris = 0;

namespace {

// Null while there is no interface or no viewer manager, so callers test the result before using
// it.
Visor* VisorPrincipal() {
    GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return g ? g->GetVisorPrincipal() : nullptr;
}

void Marco(GEAreaDibujo& area, int32_t x, int32_t y, int32_t ancho, int32_t alto, const uint8_t rgb[3]) {
    area.DrawRect({x, y, ancho, alto}, area.GetColor(rgb[0], rgb[1], rgb[2]), DIBUJO_NORMAL);
}

} // namespace

VentanaMapa::VentanaMapa() = default;

VentanaMapa::~VentanaMapa() { trabajo.reset(); }

void VentanaMapa::Free() {
    trabajo.reset();
    VentanaTerminal::Free();
}

int VentanaMapa::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    const Terminal* t = d ? d->terminal : nullptr;
    const RegistroLibreta* l = t ? t->libreta : nullptr;
    // A missing terminal or notebook record gives up here, before Init has released or changed
    // anything.
    if (!l) return 1;
    // The order is the one Init expects: the world length first, then x and y of the two reference
    // pixels.
    const int32_t p[5] = {l->mundoX, l->libretaP0[0], l->libretaP0[1], l->libretaP1[0], l->libretaP1[1]};
    return Init(d, nodo, l->bmp, p, l->offsetX, l->offsetY);
}

int VentanaMapa::Init(ControlTerminal* d, const NodoMsb* nodo, const char* nombre, const int32_t p[5], int32_t ox,
                      int32_t oy) {
    Free();
    fondo = mapa = nullptr;
    // No valid orientation equals -1, so the first Orienta after this is sure to turn the map.
    ultimaOrientacion = -1;
    mapaVisible = 0;
    escenarioMapa = g_Mundo ? g_Mundo->FindIndiceEscenario("EXTERIOR") : -1;
    // A first set-up with zeros in the last two places; it is repeated below with half the map's
    // size once the map picture is found, and stands as it is when there is none.
    proyeccion.Init(p[0], p[1], p[2], p[3], p[4], 0, 0, 0);
    const Terminal* t = d ? d->terminal : nullptr;
    fondo = GraficoTerminal(t, nombre);
    if (!fondo) return 1;
    // Placed first: the window base's initialisation releases the work image.
    const int32_t peso = nodo ? nodo->GetIntTag("PESO", 0) : 0;
    const GERectangulo r{-fondo->ancho, kPosY, fondo->ancho, fondo->alto};
    V_Ventana::Init(kCapaBase + peso, nullptr, &r);
    dueno = d;
    cursor = 0;
    ignorarRaton = 0;
    flags = ANCLADA_DERECHA | DOBLECLICKCOMOCLICK;
    // The map picture carries the background's name plus "Mapa". It is optional: without it the
    // map size stays 0, IsEnMapa is false everywhere and Init still returns 0.
    mapa = nombre && nombre[0] ? GraficoTerminal(t, (std::string(nombre) + "Mapa").c_str()) : nullptr;
    offsetX = ox;
    offsetY = oy;
    anchoMapa = altoMapa = 0;
    if (mapa) {
        anchoMapa = mapa->ancho;
        altoMapa = mapa->alto;
        // The turning needs a square picture of one byte per pixel. Any other map gets no work
        // image and is not drawn, though its size still serves the projection and the mouse.
        if (mapa->ancho == mapa->alto && mapa->ancho > 0 && mapa->GetBytesPixel() == 1) CreaTrabajo();
        proyeccion.Init(p[0], p[1], p[2], p[3], p[4], 0, anchoMapa / 2, altoMapa / 2);
    }
    return 0;
}

// Crea returns 0 when it succeeds. On failure trabajo is left null, which Orienta and Draw test
// before using it.
void VentanaMapa::CreaTrabajo() {
    trabajo = std::make_unique<GEBitmapPlano>();
    if (trabajo->Crea(mapa->ancho, mapa->alto, 8) == 0)
        trabajo->paleta = mapa->paleta;
    else
        trabajo.reset();
}

int32_t VentanaMapa::GetAnchoDefecto() const { return fondo ? fondo->ancho : 0; }

int32_t VentanaMapa::GetAltoDefecto() const { return fondo ? fondo->alto : 0; }

bool VentanaMapa::IsPixelOpaco(int32_t x, int32_t y) const {
    // The bounds are checked before the transparency lookup, so a point outside the picture is
    // never looked up.
    return fondo && x >= 0 && y >= 0 && x < fondo->ancho && y < fondo->alto && !fondo->EsTransparente(x, y);
}

bool VentanaMapa::IsEnMapa(int32_t x, int32_t y) const {
    // The right and bottom limits are left out: with offsetX 10 and anchoMapa 100, x runs from 10
    // to 109.
    return x >= offsetX && y >= offsetY && x < offsetX + anchoMapa && y < offsetY + altoMapa;
}

int VentanaMapa::IsInside(int32_t x, int32_t y) {
    if (flags & AREARECTANGULAR) return V_Ventana::IsInside(x, y);
    const int32_t lx = x - rect.x, ly = y - rect.y;
    // The map's rectangle counts even where the background is transparent, so presses on the map
    // are not lost through the holes of the background's shape.
    return IsPixelOpaco(lx, ly) || IsEnMapa(lx, ly) ? 1 : 0;
}

void VentanaMapa::GiraImagen(GEBitmap& origen, GEBitmapPlano& destino, int32_t cuartos) {
    const int32_t n = origen.ancho;
    // Sizes that do not match leave the destination untouched; the writes below rely on both
    // images being n by n.
    if (n <= 0 || origen.alto != n || destino.ancho != n || destino.alto != n) return;
    std::vector<uint8_t> fila(size_t(n) * 4);
    for (int32_t y = 0; y < n; ++y) {
        // A flat 8-bit image has its row copied as it is; other kinds are read through LeeFila
        // into the same buffer.
        if (origen.tipo == GEBitmap::TIPO_PLANO8)
            std::memcpy(fila.data(), origen.GetDatosFila(y), size_t(n));
        else
            origen.LeeFila(fila.data(), y, 0, n);
        for (int32_t x = 0; x < n; ++x) {
            int32_t dx = x, dy = y;
            // With n = 4, the pixel (1, 0) goes to (3, 1) for one quarter, (2, 3) for two and (0,
            // 2) for three: the top row becomes the right column, the bottom row, then the left
            // column.
            switch (cuartos % 4) {
                case 1: dx = n - 1 - y, dy = x; break;
                case 2: dx = n - 1 - x, dy = n - 1 - y; break;
                case 3: dx = y, dy = n - 1 - x; break;
                default: break;
            }
            destino.GetFila(dy)[dx] = fila[size_t(x)];
        }
    }
}

void VentanaMapa::Orienta(int32_t orientacion, uint32_t giro) {
    mapaVisible = 0;
    if (!trabajo || !mapa || orientacion < 0 || orientacion > 4) return;
    // The picture is turned again only when the orientation changes. The angle is taken at that
    // same moment, so a new giro with the same orientation has no effect.
    if (orientacion != ultimaOrientacion) {
        proyeccion.SetAngulo(int32_t(giro));
        // A fresh image: the drawing keeps a decoded copy of an image while its colours stay.
        CreaTrabajo();
        // After a failed creation trabajo is null, so the map stays hidden until another Init.
        if (!trabajo) return;
        GiraImagen(*mapa, *trabajo, orientacion);
        ultimaOrientacion = orientacion;
    }
    mapaVisible = 1;
}

bool VentanaMapa::ColorPunto(uint32_t indice, int32_t bando, bool parpadeo, uint8_t gris, uint8_t rgb[3]) {
    // Returns true so that each case can store its colour and report a dot in one statement; rgb
    // keeps its old contents when the answer is false.
    auto Pon = [rgb](uint8_t r, uint8_t g, uint8_t b) {
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
        return true;
    };
    switch (indice) {
        case 1: return Pon(0, 0, 255);
        case 2:
        case 4: return Pon(255, 0, 0);
        case 3: return Pon(100, 0, 0);
        case 5: return Pon(242, 232, 65);
        case 6: return Pon(105, 206, 107);
        // Drawn only in the lit phase of the blinking: with parpadeo false, Pon is not even
        // called.
        case 7: return parpadeo && Pon(gris, gris, gris);
        case 8:
            if (bando == BANDO_ALIADO) return Pon(0, 0, 255);
            if (bando == BANDO_ALEMAN) return Pon(255, 0, 0);
            if (bando == BANDO_NEUTRAL) return Pon(105, 206, 107);
            return false;
        default: return false;
    }
}

bool VentanaMapa::GetPuntoBicho(const Bicho& b, float punto[3], bool& circulo) const {
    circulo = false;
    if (!b.CanSalir()) return false;
    // An entity in the outdoor scenario itself needs no conversion: its own position is the map
    // point.
    if (escenarioMapa >= 0 && b.escenario == escenarioMapa) {
        std::memcpy(punto, b.pos, sizeof b.pos);
        return true;
    }
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(b.escenario) : nullptr;
    if (!e || !e->correspondencia.IsValida()) return false;
    // For other scenarios the correspondence gives the point. If the scenario's parent is the
    // outdoor one, entities of any side are shown without a circle; elsewhere only allies are,
    // with a circle.
    const bool llevaAlMapa = escenarioMapa >= 0 && e->padre == escenarioMapa;
    if (b.bando != BANDO_ALIADO && !llevaAlMapa) return false;
    e->correspondencia.GetPunto(b.pos, punto);
    circulo = !llevaAlMapa;
    return true;
}

void VentanaMapa::Centra(int32_t x, int32_t y) {
    Visor* v = VisorPrincipal();
    if (!v) return;
    const Vector3Float w = proyeccion.Desproyecta({x, y});
    // The height is 0 unless sector 0 has a ground polygon at that point, which then supplies it.
    float p[3] = {w.x, w.y, 0.0f};
    if (const Sector* s = g_Mundo ? g_Mundo->GetSector(0) : nullptr)
        if (const PoligonoSuelo* pol = s->FindPoligonoZ(p[0], p[1], 100000.0f)) p[2] = pol->GetAlturaEn(p[0], p[1]);
    v->CentraEn(p);
    if (s_Centrado) s_Centrado(p);
}

void VentanaMapa::DrawAreaVisor(GEAreaDibujo& area, int32_t x, int32_t y) {
    Visor* v = VisorPrincipal();
    if (!v) return;
    // The fixed extension serves a viewer that is not outdoors; outdoors GetAreaVisible is given
    // both arrays to fill.
    float centro[3] = {}, extension[3] = {kAreaVisor, kAreaVisor, 0.0f};
    const bool exterior = escenarioMapa >= 0 && v->escenario == escenarioMapa;
    const GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    if (exterior && gv && gv->GetVisorPrincipal() == v) {
        gv->GetAreaVisible(centro, extension);
    } else {
        v->GetCentro(centro, 0);
        const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(v->escenario) : nullptr;
        // The centre is both source and result of the conversion, so it is read from a copy.
        float pivote[3] = {centro[0], centro[1], centro[2]};
        if (!exterior && e && e->correspondencia.IsValida()) e->correspondencia.CalculaPunto(pivote, centro);
    }
    const PixelMapa c = proyeccion.Proyecta({centro[0], centro[1], centro[2]});
    PixelMapa ext = proyeccion.ProyectaVector({extension[0], extension[1], extension[2]});
    // A turned projection can give negative components, while the frame needs positive sizes.
    ext.x = ext.x < 0 ? -ext.x : ext.x;
    ext.y = ext.y < 0 ? -ext.y : ext.y;
    // The frame is centred on the projected point: for a centre at (100, 80) and a size of 40 by
    // 30 it starts at (80, 65) from the map's corner.
    const int32_t x0 = x + c.x - ext.x / 2, y0 = y + c.y - ext.y / 2;
    const uint8_t azul[3] = {0, 0, 255}, blanco[3] = {255, 255, 255};
    Marco(area, x0, y0, ext.x, ext.y, azul);
    // For a viewer that is not outdoors a white frame is added, one pixel wider on each side and
    // one shorter at top and bottom: 42 by 28 at (79, 66) for the blue one above.
    if (!exterior) Marco(area, x0 - 1, y0 + 1, ext.x + 2, ext.y - 2, blanco);
}

void VentanaMapa::DrawPuntos(GEAreaDibujo& area, int32_t x, int32_t y) {
    const TablaBichos* tabla = g_Mundo ? g_Mundo->tablaBichos : nullptr;
    const bool parpadeo = g_SupraInterfaz && (g_SupraInterfaz->estado & 2u);
    for (int32_t i = 0; tabla && i < tabla->GetCuenta(); ++i) {
        const auto* entrada = tabla->GetEntrada(i);
        const Bicho* b = entrada ? entrada->objeto : nullptr;
        float punto[3];
        bool circulo = false;
        uint8_t rgb[3];
        // The point is worked out first; an entity without a point or without a colour is skipped.
        if (!b || !GetPuntoBicho(*b, punto, circulo) ||
            !ColorPunto(b->GetColorPunto(), b->bando, parpadeo, s_gris, rgb))
            continue;
        const PixelMapa p = proyeccion.Proyecta({punto[0], punto[1], punto[2]});
        const uint16_t color = area.GetColor(rgb[0], rgb[1], rgb[2]);
        area.DrawRect({x + p.x, y + p.y, 2, 2}, color, DIBUJO_NORMAL);
        if (circulo) area.DrawCirculo(x + p.x + 1, y + p.y + 1, 4, 4, 0, color, DIBUJO_NORMAL);
    }
    // Advances once per drawing, not by time, and wraps at 256: after 240 comes 14.
    s_gris = uint8_t(s_gris + 30);
}

void VentanaMapa::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    GEAreaDibujo sub;
    PuntoVentana o;
    GetPosEnSuperficie(sub, area, o);
    sub.DrawBitmap(o.x, o.y, fondo);
    if (trabajo) {
        if (Visor* v = VisorPrincipal()) {
            const bool exterior = escenarioMapa >= 0 && v->escenario == escenarioMapa;
            // While the viewer is not outdoors the map keeps the last outdoor view and turn the
            // viewer remembers; outdoors the current camera replaces both.
            uint32_t giro = v->ultimoGiroExterior;
            int32_t orientacion = v->ultimaVistaExterior;
            if (exterior) {
                orientacion = v->GetCamara();
                v->GetAngulo(giro);
            }
            Orienta(orientacion, giro);
        }
        if (mapaVisible) sub.DrawBitmap(o.x + offsetX, o.y + offsetY, trabajo.get());
    }
    DrawAreaVisor(sub, o.x + offsetX, o.y + offsetY);
    DrawPuntos(sub, o.x + offsetX, o.y + offsetY);
    // The base gets the area received, not the sub-area used for the map.
    V_Ventana::Draw(area);
}

void VentanaMapa::OnMouse(int32_t manejado, const EventoInput& e) {
    VentanaTerminal::OnMouse(manejado, e);
    const int32_t lx = e.a - rect.x, ly = e.b - rect.y;
    const Visor* v = VisorPrincipal();
    const bool exterior = v && escenarioMapa >= 0 && v->escenario == escenarioMapa;
    switch (e.tipo) {
        case EVT_IZQ_ABAJO:
            // A press starts a drag only if nobody handled it, the viewer is outdoors and the
            // point lies on the map.
            if (manejado == 0 && exterior && IsEnMapa(lx, ly)) {
                flags |= PULSADA;
                Centra(lx - offsetX, ly - offsetY);
            }
            break;
        case EVT_RATON_MOVIDO:
            // Leaving the map during a drag does not end it: those moves are ignored and centring
            // resumes when the mouse comes back.
            if ((flags & PULSADA) && manejado == 0 && IsEnMapa(lx, ly)) Centra(lx - offsetX, ly - offsetY);
            break;
        case EVT_DCHO_ABAJO:
        case EVT_IZQ_ARRIBA: flags &= ~uint32_t(PULSADA); break;
        default: break;
    }
}
