// The demo's confirmation pop-up library.
#include "ConstructorDatos/GrlConfirmacion.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// Palette indices.
enum : uint8_t { TRANSPARENTE = 0, BORDE = 1, PANEL = 2, BOTON = 3, BOTON_PULSADO = 4, TEXTO = 5, SOMBRA = 6 };

// A colour's position in the table is its palette index, so the rows must follow the enum: row 1
// is BORDE and row 6 is SOMBRA. A new index needs a new row in the same place.
PaletaGrl Paleta() {
    const uint8_t colores[][3] = {{0, 0, 0},      {200, 180, 120}, {40, 48, 64}, {90, 100, 130},
                                  {150, 130, 60}, {255, 255, 255}, {16, 16, 24}};
    return PaletaGrlDeColores("Confirmacion", colores, sizeof colores / sizeof colores[0]);
}

// Both looks of a button have the same size and border; "pulsado" changes just the fill and the
// caption's offset.
ImagenGrl Boton(const std::string& nombre, const char* texto, bool pulsado, int32_t ancho = 72, int32_t alto = 28) {
    ImagenGrl im = MarcoGrl(nombre.c_str(), ancho, alto, pulsado ? BOTON_PULSADO : BOTON, BORDE, 1);
    // A pressed button shows its caption one pixel lower and to the right.
    EscribeTextoGrl(im, texto, TEXTO, 1, pulsado ? 1 : 0, pulsado ? 1 : 0);
    return im;
}

// Returns 0 when the library was written and 1 when the write failed.
int PasoConfirmacion(const std::string& dir) {
    std::vector<uint8_t> grl = GrlConfirmacionDemo();
    return EscribeFicheroDatos(dir + "/DATA/MENUS/CONFIRMACION.GRL", grl.data(), grl.size()) ? 0 : 1;
}

const bool g_pasoConfirmacion = RegistraPasoDemo({"confirmation pop-up", 30, PasoConfirmacion});

} // namespace

std::vector<uint8_t> GrlConfirmacionDemo() {
    std::vector<ImagenGrl> imagenes;
    ImagenGrl fondo = MarcoGrl("VEntanaPopUp", 320, 130, PANEL, BORDE, 1);
    // A shadowed second border inside the first.
    for (int32_t x = 2; x < fondo.ancho - 2; ++x) fondo.indices[size_t(2) * size_t(fondo.ancho) + size_t(x)] = SOMBRA;
    imagenes.push_back(fondo);
    // Captions are single Latin-1 bytes: \xCD is the accented capital I.
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"Yes", "S\xCD"}, {"No", "NO"}, {"Ok", "ACEPTAR"}};
    // The digit appended to the name tells the looks apart, so "Yes" gives Yes1 at rest and Yes2
    // pressed.
    for (const auto& b : botones) {
        imagenes.push_back(Boton(std::string(b.nombre) + "1", b.texto, false));
        imagenes.push_back(Boton(std::string(b.nombre) + "2", b.texto, true));
    }
    // The exchange request's smaller Yes and No, normal and lit.
    for (const auto& b : {botones[0], botones[1]}) {
        // Ok has no small version, so this loop adds four images: PequeYes1, PequeYes2, PequeNo1
        // and PequeNo2. With the background and the six full-size buttons the library holds 11.
        imagenes.push_back(Boton(std::string("Peque") + b.nombre + "1", b.texto, false, 48, 22));
        imagenes.push_back(Boton(std::string("Peque") + b.nombre + "2", b.texto, true, 48, 22));
    }
    // One palette serves the whole library, as the panel and the buttons are drawn with the same
    // indices.
    return EscribeGrl({Paleta()}, imagenes);
}
