// The binocular information window.
#include "Pantalla/Interfaz/VentanaInfoPrismaticos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Pantalla/Interfaz/TextosInterfaz.h"
#include "Pantalla/Interfaz/VentanaTerminal.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

namespace {

// Shows what the binoculars look at: a background picture, up to three text lines and a life bar.
// Init loads the picture library and must succeed before SetPos or Draw have any effect. Draw
// positions itself through the parent window's surface, asks GetLineas for the texts of the
// current character and GetRectIndicador for the bar's width. Texts come from the string table by
// four-letter key, and a missing table or entry gives an empty text.
const char* Texto(const char* clave) {
    const char* t = g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto(clave))) : nullptr;
    return t ? t : "";
}

} // namespace

VentanaInfoPrismaticos::VentanaInfoPrismaticos() = default;
VentanaInfoPrismaticos::~VentanaInfoPrismaticos() { VentanaInfoPrismaticos::Free(); }

int VentanaInfoPrismaticos::Init(int32_t capaVentana) {
    if (const int r = V_Ventana::Init(capaVentana, "VENTANA INFO PRISMATICOS", nullptr); r != 0) return r;
    libreria.reset(new (std::nothrow) GELibreriaGrafica);
    if (!libreria || libreria->Carga(kLibreria) != 0) return 1;
    libreria->CalculaPaletas(FormatoRGB565);
    fondo = libreria->GetBitmap("FondoInfoPrismaticos");
    barraVida = libreria->GetBitmap("BarraVidaInfoPrismaticos");
    return fondo && barraVida ? 0 : 1;
}

void VentanaInfoPrismaticos::Free() {
    // Both pictures come from the library, so the pointers are dropped before it is destroyed.
    fondo = barraVida = nullptr;
    libreria.reset();
    V_Ventana::Free();
}

void VentanaInfoPrismaticos::SetPos(int32_t x, int32_t y) {
    if (fondo) SetRect({x, y, fondo->ancho, fondo->alto});
}

bool VentanaInfoPrismaticos::GetLineas(const Bicho* b, char rango[128], char arma[128], char estado[128]) {
    // All three lines are emptied first, so Draw can test them even when there is no character or
    // it has no type data.
    rango[0] = arma[0] = estado[0] = '\0';
    if (!b) return false;
    std::snprintf(rango, 128, "%s: %s", Texto("RANG"), GetTextoRango(b->rango));
    if (const DatosEspecificos* d = b->datosTipo) {
        // The published record: its first word's bit 0 is the yes/no state, its bit 1 says the
        // second word holds a weapon kind.
        const int32_t tipo = (d->palabras[0] & 2) ? d->palabras[1] : 0;
        std::snprintf(arma, 128, "%s: %s", Texto("ARMA"), GetTextoArma(tipo));
        std::snprintf(estado, 128, "%s: %s", Texto("SASI"), Texto((d->palabras[0] & 1) ? "SSAL" : "NSAL"));
    }
    return true;
}

void VentanaInfoPrismaticos::Draw(GEAreaDibujo& area) {
    if (!fondo) return;
    GEAreaDibujo sub;
    PuntoVentana p;
    GetPosEnSuperficie(sub, area, p);
    const int32_t x = p.x, y = p.y;
    sub.DrawBitmap(x, y, fondo);
    if (!bicho) return;
    ServiciosPantalla* s = GetServiciosPantalla();
    const GEFuente* f8 = s ? s->GetFuentePequena() : nullptr;
    // With double-byte fonts the lines take the windows' double-byte one, spaced as the small font.
    const ServiciosVentanas* sv = GetServiciosVentanas();
    const GEFuente* doble = sv ? sv->GetFuenteVentanas(FUENTE_VENTANAS_8_LIBRETA) : nullptr;
    const GEFuente* f = doble && doble->dobleByte ? doble : f8;
    if (f) {
        char lineas[3][128];
        GetLineas(bicho, lineas[0], lineas[1], lineas[2]);
        // The small font may be missing while the double-byte one is present; the height then
        // comes from the font in use.
        const int32_t h = f8 ? f8->altoLinea : f->altoLinea;
        const uint16_t negro = sub.GetColor(0, 0, 0);
        sub.DrawTexto(*f, x + 5, y + 26, negro, lineas[0], DIBUJO_NORMAL);
        // With a line height of 8 the three lines start 26, 37 and 48 pixels below the window's
        // top.
        if (lineas[1][0]) sub.DrawTexto(*f, x + 5, y + h + 29, negro, lineas[1], DIBUJO_NORMAL);
        if (lineas[2][0]) sub.DrawTexto(*f, x + 5, y + 2 * h + 32, negro, lineas[2], DIBUJO_NORMAL);
    }
    GERectangulo r;
    // With 25 of 100 life and a bar 80 pixels wide the rectangle is 20 wide. A share under one
    // pixel draws no bar.
    if (!GetRectIndicador(bicho->vidaMaxima, bicho->vida, barraVida->ancho, barraVida->alto, x, y, r)) return;
    // The bar is cut on the right in proportion to the life left.
    r.y = y - int32_t(uint32_t(barraVida->alto) / 2) + 75;
    // The whole bar picture is drawn at the rectangle's corner, and this sub-area hides what lies
    // beyond its right edge. The position is converted from the coordinates of sub to those of
    // recorte.
    GEAreaDibujo recorte;
    if (recorte.InitSubArea(sub, r) == 0)
        recorte.DrawBitmap(sub.x + r.x - recorte.x, sub.y + r.y - recorte.y, barraVida);
}
