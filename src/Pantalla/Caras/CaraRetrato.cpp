// The portrait face.
#include "Pantalla/Caras/CaraRetrato.h"

#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/Caras/AspectosRetrato.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/TextoSinCaso.h"

#include <new>
#include <string>

namespace {

// Draws a face panel in layers and keeps the small 3D head that can replace its flat picture. Init
// finds the pictures, loads the head and makes a first render; Avanza later refreshes that render,
// and Draw only composes what is already there. The pictures belong to the graphic set, which must
// outlive the face, while the head's model, instance and render are owned here. A missing picture
// or a head that fails to load is skipped, and Init still returns 0.
GEBitmap* Busca(GestorLibreriasGraficas* g, const char* nombre) {
    return g && nombre && nombre[0] ? g->FindGrafico(nombre) : nullptr;
}

} // namespace

void DrawMarcoCara(GEAreaDibujo& area, int32_t x, int32_t y, GestorLibreriasGraficas* graficos) {
    if (!graficos && g_SupraInterfaz) graficos = g_SupraInterfaz->graficosCaras.get();
    if (GEBitmap* chapa = Busca(graficos, "CARACHAP")) area.DrawBitmap(x, y, chapa);
    if (GEBitmap* marco = Busca(graficos, "MARCOCARA")) area.DrawBitmap(x, y + 45, marco);
}

GEBitmap* CaraRetrato::Grafico(const char* nombre) const { return Busca(graficos, nombre); }

int CaraRetrato::Init(const char* cara, const char*, const char*, const char* muertaNombre, const char* cabezaNombre,
                      GestorLibreriasGraficas* g) {
    if (valida) Libera();
    pulsada = encima = seleccionada = 0;
    estadoNormal = 1;
    vida = 100;
    imagen = muerta = nullptr;
    perro = 0;
    numRenders = 0;
    graficos = g ? g : (g_SupraInterfaz ? g_SupraInterfaz->graficosTerminal.get() : nullptr);
    if (cabezaNombre && cabezaNombre[0]) {
        const std::string ruta = std::string(kCarpetaCabezas) + cabezaNombre;
        auto m = std::unique_ptr<GEDatosAnimacion3d>(new (std::nothrow) GEDatosAnimacion3d);
        if (m && m->Carga(ruta.c_str(), 0) == 0) {
            modelo = std::move(m);
            cabeza.reset(new (std::nothrow) GEAnimacion3d);
            if (cabeza) {
                cabeza->Init(modelo.get());
                cabeza->SetAnimacion(0, 0.0f, false);
                // Forced, so a picture of the head exists before the first Draw even if this step
                // leaves the time unchanged.
                Avanza(true);
            }
        }
    }
    imagen = Grafico(cara);
    muerta = Grafico(muertaNombre);
    perro = uint8_t(cara && IgualTextoSinCaso(cara, "VAZIRI"));
    // These rows are written into the set's own picture, so they are shared with other users of
    // it. Draw picks row 0 for rest, 1 for pressed or selected, 2 for hovered.
    if (imagen && imagen->paleta && imagen->paleta->SetNumFilas(3) == 0) {
        // The rows are fixed brightness levels, not the library's shading ramp.
        imagen->paleta->filtro = nullptr;
        const float factores[3] = {1.0f, 1.8f, 1.3f};
        for (int32_t f = 0; f < 3; ++f)
            imagen->paleta->CalculaFila(FormatoRGB565, factores[f], factores[f], factores[f], f);
    }
    valida = 1;
    return 0;
}

void CaraRetrato::Libera() {
    imagenCabeza.reset();
    if (cabeza) cabeza->Libera();
    // The instance goes before the model it was initialised with.
    cabeza.reset();
    modelo.reset();
    valida = 0;
}

void CaraRetrato::Avanza(bool forzar) {
    if (!cabeza || !cabeza->enlazado) return;
    const float antes = cabeza->canal1.frame;
    cabeza->AvanzaDelta(1.0f);
    if (cabeza->modo & GEAnimacion3d::MODO_TRANSICION) cabeza->PasoMezcla();
    // A head resting at the same time keeps its last picture, which saves a render.
    if (!forzar && cabeza->canal1.frame == antes) return;
    imagenCabeza = render.Renderiza(*cabeza, kDistanciaCabeza);
    ++numRenders;
}

void CaraRetrato::SetSeleccionada(bool v) {
    // Only a real change restarts the animation, and it starts from the current frame, so a
    // half-open head turns back without a jump.
    if (uint8_t(v) != seleccionada && cabeza && cabeza->enlazado) cabeza->SetAnimacion(0, cabeza->canal1.frame, v);
    seleccionada = uint8_t(v);
}

void CaraRetrato::Draw(GEAreaDibujo& area, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (GEBitmap* chapa = Grafico("CARACHAP")) area.DrawBitmap(x, y, chapa);
    GEBitmap* barra = Grafico("VIDA");
    if (vida > 0 && barra && h > 0) {
        // Only the bar's rows from e down show: the bar grows with the life.
        const int32_t e = h - int32_t(int64_t(h) * vida / 100);
        GEAreaDibujo recorte;
        if (recorte.InitSubArea(area, {0, e, w, h}) == 0)
            recorte.DrawBitmap(area.x + x + 54 - recorte.x, area.y + y - recorte.y, barra);
    }
    // The dead look needs all three: state not normal, difficulty other than 0, and a face that is
    // not VAZIRI.
    if (estadoNormal || GetEstadoPartida().dificultad == 0 || perro) {
        if (imagenCabeza) {
            area.DrawBitmap(x + w / 2, y + h / 2, imagenCabeza.get());
        } else if (imagen) {
            const int32_t fila = pulsada || seleccionada ? 1 : (encima ? 2 : 0);
            area.DrawBitmap(x + 6, y, imagen, imagen->paleta && imagen->paleta->GetFila(fila) ? fila : 0);
        }
    } else if (muerta) {
        area.DrawBitmap(x, y, muerta);
    }
    if (GEBitmap* marco = Grafico("MARCOCARA")) area.DrawBitmap(x, y + 45, marco);
}
