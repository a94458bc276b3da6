// The animated menu model: load, sheet, animation, render and draw; its frame stepper, sheet
// capture and sheet tint.
#include "Menus/AnimacionMenu.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GestorMateriales.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "Main/VentanaPrincipal.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Turns a model file into a picture that a menu can draw at little cost. Init loads the model,
// greys its sheet's palette and may paint the screen onto the sheet, then renders once. After that
// Actualiza moves the animation and renders again only when the first channel's frame changed or
// the caller forces it, while Draw just copies the latest image. The model, its animation and the
// image are replaced together by Init and dropped together by Libera, and the sheet pointer is
// only valid between the two.
constexpr const char* kMaterialHoja = "HOJA.BMP";

// The model's own sheet material (the material table may hold older ones of the same name).
GEInfoMaterial* BuscaHoja(const GEDatosAnimacion3d& modelo) {
    const GEObjetoMalla* malla = modelo.GetMalla();
    GestorMateriales* gm = malla ? malla->GetMateriales() : nullptr;
    if (!gm) return nullptr;
    for (int32_t i : malla->mapaMateriales)
        if (GEInfoMaterial* m = gm->GetMaterial(i); m && IgualTextoSinCaso(m->nombre, kMaterialHoja, sizeof m->nombre))
            return m;
    return nullptr;
}

// The model's sheet, greyed through the tint: its texels when it is a 256 x 256 material in rows.
uint8_t* PreparaHoja(const GEDatosAnimacion3d& modelo) {
    GEInfoMaterial* m = BuscaHoja(modelo);
    if (!m || !m->texeles) return nullptr;
    // Makes palette entry i the grey i, so the grey bytes that CapturaEnHoja writes serve directly
    // as colour indices. The loop writes 256 entries of three bytes, hence the test for at least
    // 256 colours.
    if (GEPaleta* paleta = m->paleta; paleta && paleta->rgb && paleta->numColores >= 256) {
        for (int32_t i = 0; i < 256; i++)
            for (int32_t c = 0; c < 3; c++) paleta->rgb[3 * i + c] = uint8_t(i);
        GETransformacionColor tinta;
        // The tint goes into row 0 of the transformed colours, computed from the grey ramp just
        // written, so the ramp has to come first.
        if (AnimacionMenu::CreaTintaHoja(tinta)) paleta->CalculaFilaTransformada(FormatoRGB565, 1.0f, tinta, 0);
        paleta->Cambiada();
    }
    // CapturaEnHoja addresses the sheet as plain rows of 256 bytes. Any other size or a banded
    // layout gives null, which skips the capture, although the palette has been greyed by then.
    const bool entera = m->ancho == uint32_t(AnimacionMenu::kLadoHoja) &&
                        m->alto == uint32_t(AnimacionMenu::kLadoHoja) && !(m->flags & GEInfoMaterial::FLAG_BANDAS);
    if (!entera) return nullptr;
    m->ancha.Invalida();
    return m->texeles;
}

// The main window's back buffer onto the sheet; nothing without a 16-bit screen.
void CapturaPantalla(uint8_t* hoja) {
    if (!hoja || !g_VentanaPrincipal || !g_VentanaPrincipal->HayModoActual()) return;
    GEDispositivoVideo& video = g_VentanaPrincipal->GetDispositivo();
    GEDatosSuperficie* bloqueo = nullptr;
    if (video.LockBackBuffer(bloqueo) != 0 || !bloqueo) return;
    // CapturaEnHoja counts the row step in whole 16-bit pixels, so the byte pitch has to be even
    // before it is halved.
    if (bloqueo->pixels && bloqueo->bytesPorPixel == 2 && bloqueo->pitch % 2 == 0)
        AnimacionMenu::CapturaEnHoja(reinterpret_cast<const uint16_t*>(bloqueo->pixels), bloqueo->ancho, bloqueo->alto,
                                     bloqueo->pitch / 2, hoja);
    // Reached for a rejected pixel format too, because the lock has already succeeded.
    video.UnlockBackBuffer(bloqueo);
}

} // namespace

AnimacionMenu::AnimacionMenu() = default;
AnimacionMenu::~AnimacionMenu() { Libera(); }

// A failed allocation or load is not reported: the object ends up initialised without a model, a
// state the other methods check for.
int AnimacionMenu::Init(const char* ruta, bool captura) {
    Libera();
    velocidad = 1.0f;
    numRenders = 0;
    if (ruta && ruta[0]) {
        auto datos = std::unique_ptr<GEDatosAnimacion3d>(new (std::nothrow) GEDatosAnimacion3d);
        auto anim = std::unique_ptr<GEAnimacion3d>(new (std::nothrow) GEAnimacion3d);
        if (datos && anim && datos->Carga(ruta, 0) == 0) {
            hoja = PreparaHoja(*datos);
            // The capture precedes the first render, so that the first image already shows the
            // screen on the sheet.
            if (captura) CapturaPantalla(hoja);
            // Members are filled only after a successful load, so modelo and animacion are either
            // both set or both null. Moving the pointer leaves the model where it is, so hoja
            // stays valid.
            modelo = std::move(datos);
            animacion = std::move(anim);
            animacion->Init(modelo.get());
            animacion->SetAnimacion(0, 0.0f, false);
            // Forced, because the first image is needed even if this step leaves the frame
            // unchanged.
            Actualiza(true, 1.0f);
        }
    }
    inicializado = 1;
    return 0;
}

// The animation was initialised with a plain pointer to the model, so it is released first. A
// second call returns at once, which lets both Init and the destructor call this freely.
void AnimacionMenu::Libera() {
    if (!inicializado) return;
    imagen.reset();
    if (animacion) animacion->Libera();
    animacion.reset();
    modelo.reset();
    hoja = nullptr;
    inicializado = 0;
}

void AnimacionMenu::Actualiza(bool forzar, float paso) {
    if (!modelo || !animacion) return;
    // Compared exactly after the advance: a zero step or a stopped channel gives the same value
    // and costs no render. Movement of the second channel alone does not count, so it needs forzar
    // to be seen.
    const float antes = animacion->canal1.frame;
    // Both channels by the step (the second as its blend or transition asks), then one tick of a
    // running transition.
    animacion->AvanzaDelta(paso);
    if (animacion->modo & GEAnimacion3d::MODO_TRANSICION) animacion->PasoMezcla();
    if (!forzar && animacion->canal1.frame == antes) return;
    Renderiza();
}

// The model posed on the first channel's frame, seen from the side through a camera kDistancia
// away, drawn into the shared 3D drawer and packed into the image; no image when nothing of it
// is drawn.
void AnimacionMenu::Renderiza() {
    // Counts attempts, including those that leave no image.
    numRenders++;
    imagen = animacion ? render.Renderiza(*animacion, kDistancia) : nullptr;
}

void AnimacionMenu::Draw(GEAreaDibujo& area, int32_t x, int32_t y) const {
    if (imagen) area.DrawBitmap(x, y, imagen.get());
}

// Nothing is rendered here; Draw keeps showing the earlier image until Actualiza or Salta makes a
// new one.
int AnimacionMenu::SetAnimacion(int32_t i, float inicio, bool adelante) {
    return animacion ? animacion->SetAnimacion(i, inicio, adelante) : 1;
}

int AnimacionMenu::SetAnimacionB(int32_t i, bool adelante) {
    return animacion ? animacion->SetAnimacion(i, animacion->canal1.frame, adelante) : 1;
}

bool AnimacionMenu::IsFin() const {
    const GECanalAnimacion3d* c = animacion ? &animacion->canal1 : nullptr;
    // Zero frames are handled before the channel test, which would otherwise look for frame -1.
    return !c || !c->entrada || c->entrada->numFrames == 0 || IsFin(*c);
}

void AnimacionMenu::Salta() {
    if (!animacion || !animacion->canal1.entrada) return;
    const uint32_t n = animacion->canal1.entrada->numFrames;
    // With 40 frames this passes 39. The test for zero keeps the unsigned subtraction from
    // wrapping round to a huge frame.
    animacion->Avanza(n > 0 ? float(n - 1) : 0.0f);
    Renderiza();
}

// The step is given as a positive amount for both directions: from frame 5, a step of 1 gives 4
// when running backward. Resuelve may then change that, so the returned frame need not be the
// plain sum.
float AnimacionMenu::Avanza(GECanalAnimacion3d& canal, float paso) {
    canal.frame = canal.IsAtras() ? canal.frame - paso : canal.frame + paso;
    canal.Resuelve();
    return canal.frame;
}

bool AnimacionMenu::IsFin(const GECanalAnimacion3d& canal) {
    // Converted to float before subtracting, so zero frames give -1. With 30 frames the last is
    // 29: frame 29.7 counts as the end, 28.9 does not.
    const float ultimo = canal.entrada ? float(canal.entrada->numFrames) - 1.0f : -1.0f;
    // The integer part, rounded toward zero, compared as a float: no cast of an unbounded frame.
    return std::trunc(canal.frame) == ultimo;
}

void AnimacionMenu::CapturaEnHoja(const uint16_t* pixeles, int32_t ancho, int32_t alto, int32_t pasoFila,
                                  uint8_t* hoja) {
    if (!pixeles || !hoja || ancho < 3 || alto < 2 || pasoFila < ancho) return;
    // Each sheet pixel stands for a block 3 wide and 2 high; leftover columns or an odd last row
    // are dropped. A 640 x 480 screen becomes 213 x 240, placed from row 8 and column 22.
    const int32_t anchoReducido = ancho / 3, altoReducido = alto / 2;
    const int32_t fila0 = (kLadoHoja - altoReducido) / 2;
    const int32_t columna0 = (kLadoHoja - anchoReducido) / 2 + 1;
    // Only the reduced pixels that land on the sheet are computed.
    const int32_t yDesde = std::max(0, -fila0), yHasta = std::min(altoReducido, kLadoHoja - fila0);
    // An 800 x 600 screen reduces to 266 x 300 with fila0 -22 and columna0 -4. Rows 22 to 277 and
    // columns 4 to 259 are then kept, exactly 256 of each.
    const int32_t xDesde = std::max(0, -columna0), xHasta = std::min(anchoReducido, kLadoHoja - columna0);
    for (int32_t y = yDesde; y < yHasta; y++) {
        uint8_t* destino = hoja + size_t(fila0 + y) * kLadoHoja + size_t(columna0);
        for (int32_t x = xDesde; x < xHasta; x++) {
            int32_t suma = 0;
            for (int32_t j = 0; j < 2; j++) {
                const uint16_t* p = pixeles + size_t(2 * y + j) * size_t(pasoFila) + size_t(3 * x);
                for (int32_t i = 0; i < 3; i++)
                    suma += ((p[i] >> 11) << 3) + (((p[i] >> 5) & 0x3F) << 2) + ((p[i] & 0x1F) << 3);
            }
            // Six pixels of three channels make 18 values, all weighted alike. White adds 248 +
            // 252 + 248 = 748 per pixel, so 4488 / 18 gives 249 and the result fits a byte.
            destino[x] = uint8_t(suma / 18);
        }
    }
}

bool AnimacionMenu::CreaTintaHoja(GETransformacionColor& tinta) {
    static constexpr uint8_t kEntradas[5] = {0, 64, 128, 192, 255};
    // Each curve lists its outputs for the five inputs above, in the same order: input 128 becomes
    // 138 on the first curve and 144 on the last. The selection 7 combines the bits 1, 2 and 4.
    static constexpr struct {
        uint8_t canales;
        uint8_t salidas[5];
    } kCurvas[4] = {
        {1, {36, 86, 138, 186, 238}},
        {2, {0, 49, 106, 178, 255}},
        {4, {0, 23, 67, 144, 244}},
        {7, {6, 73, 144, 202, 244}},
    };
    // On false the tint may be incomplete, and PreparaHoja then does not apply it.
    if (!tinta.Crea(4, GETransformacionColor::TIPO_GRIS_CURVAS)) return false;
    for (int32_t c = 0; c < 4; c++) {
        GEGradiente* g = tinta.GetCurva(c);
        if (!g) return false;
        g->canales = kCurvas[c].canales;
        g->numPuntos = 5;
        for (int32_t k = 0; k < 5; k++) {
            g->puntos[k][0] = kEntradas[k];
            g->puntos[k][1] = kCurvas[c].salidas[k];
        }
    }
    return true;
}
