// The view indicator.
#include "Juego/ObjetosMundo/IndicadorVista.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

bool VistaVisible(const Bicho* b) { return b && b->vista && b->vista->IsActiva() && b->vista->tipo == 1; }

// Null for a scenario out of range, including the -1 that stands for no pieces or no sector, so
// callers need test only the result.
GEEscena* EscenaDe(int32_t escenario) {
    if (!g_Mundo || escenario < 0 || escenario >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(escenario);
    return e ? e->escena.get() : nullptr;
}

} // namespace

// Defined here because the header only declares RecortadorPoligonos, and unique_ptr needs the full
// type to delete it.
IndicadorVista::IndicadorVista() = default;
IndicadorVista::~IndicadorVista() { QuitaPiezas(); }

int IndicadorVista::Init() {
    QuitaPiezas();
    recortador.reset();
    bicho = nullptr;
    return 0;
}

int IndicadorVista::Reset() {
    QuitaPiezas();
    recortador.reset(new (std::nothrow) RecortadorPoligonos);
    cargado = 1;
    return 0;
}

void IndicadorVista::Release() {
    QuitaPiezas();
    recortador.reset();
    cargado = 0;
    bicho = nullptr;
}

// Keeps the loaded mark and the character; the next Update finds no clipper and forgets the
// character.
void IndicadorVista::ReleaseB() {
    QuitaPiezas();
    recortador.reset();
}

// Marks the vision as changed while the character's pointer is still held, then drops it.
void IndicadorVista::Olvida() {
    if (bicho && bicho->vista) bicho->vista->cambiada = 1;
    bicho = nullptr;
    if (recortador) recortador->Libera();
    QuitaPiezas();
}

void IndicadorVista::SetBicho(Bicho* b) {
    if (b == bicho) return;
    // Comes before the test, so a refused or null character leaves the indicator empty rather than
    // on the previous one.
    Olvida();
    if (!VistaVisible(b)) return;
    bicho = b;
    if (recortador) recortador->SetVista(b->vista);
}

void IndicadorVista::Update() {
    if (!cargado || !bicho || !bicho->vista || !bicho->vista->IsActiva() || !recortador || !recortador->IsValido()) {
        if (bicho) Olvida();
        return;
    }
    const int32_t escenario = GetEscenario();
    // Off screen nothing is clipped, and the pieces already drawn stay in their scene.
    if (!EscenaDe(escenario) || !g_Mundo->gestorEscenarios || !g_Mundo->gestorEscenarios->IsEnPantalla(escenario))
        return;
    if (!recortador->Recorta()) {
        QuitaPiezas();
        return;
    }
    // The pieces are still good only if the clipper has not recomputed and the scenario is the
    // same.
    if (recortador->GetNumCalculos() == calculosDibujados && escenario == escenarioPiezas) return;
    QuitaPiezas();
    CreaPiezas(escenario);
    // Must follow QuitaPiezas, which sets this count to -1 to force a redraw.
    calculosDibujados = recortador->GetNumCalculos();
}

int32_t IndicadorVista::GetEscenario() const {
    if (!bicho) return -1;
    if (!bicho->ventana || !bicho->vista) return bicho->escenario;
    // At a window: the sector of the window's point.
    OrigenVista o;
    bicho->vista->GetOrigen(o);
    const Sector* s = o.poligono ? o.poligono->GetSector() : nullptr;
    return s ? s->GetIndice() : -1;
}

// The order is near, far, focus. The neutral test comes first, so a neutral character keeps its
// own set even with the grey flag; sides other than German take the allied colours.
void IndicadorVista::GetColores(const Bicho* b, int32_t escenario, uint16_t (&c)[3]) {
    if (!b || b->bandoOriginal == BANDO_NEUTRAL) {
        c[0] = 16945, c[1] = 6381, c[2] = 2123;
        return;
    }
    if (b->flagsVisualizacion & Bicho::kVisualGris) {
        c[0] = 35368, c[1] = 26851, c[2] = 22593;
        return;
    }
    if (!g_Mundo) {
        c[0] = c[1] = c[2] = 0;
        return;
    }
    if (b->bandoOriginal == BANDO_ALEMAN) {
        c[0] = uint16_t(g_Mundo->GetColorVistaAlemanCerca(escenario));
        c[1] = uint16_t(g_Mundo->GetColorVistaAlemanLejos(escenario));
        c[2] = uint16_t(g_Mundo->GetColorVistaAlemanRangoFoco(escenario));
    } else {
        c[0] = uint16_t(g_Mundo->GetColorVistaAliadoCerca(escenario));
        c[1] = uint16_t(g_Mundo->GetColorVistaAliadoLejos(escenario));
        c[2] = uint16_t(g_Mundo->GetColorVistaAliadoRangoFoco(escenario));
    }
}

// Uses the scene the pieces were made in, not the character's present one. If that scene is gone
// the pointers are just dropped, and a repeated call does nothing.
void IndicadorVista::QuitaPiezas() {
    if (GEEscena* e = EscenaDe(escenarioPiezas))
        for (GEObjeto3D* o : objetos) e->QuitaObjeto(o);
    objetos.clear();
    escenarioPiezas = -1;
    calculosDibujados = -1;
}

void IndicadorVista::CreaPiezas(int32_t escenario) {
    GEEscena* e = EscenaDe(escenario);
    if (!e) return;
    escenarioPiezas = escenario;
    uint16_t colores[3];
    GetColores(bicho, escenario, colores);
    for (const PiezaVista& p : recortador->GetSalidas()) {
        // Fewer than three points make no polygon, and the upper limit protects the fixed array
        // puntos below.
        if (p.n <= 2 || p.n > GEObjetoBanda::kMaxPuntos) continue;
        GEObjeto3D* o = e->CreaObjeto(1);
        if (!o) return;
        // Recorded before the steps that can fail, so QuitaPiezas also takes out an object left
        // without a drawing.
        objetos.push_back(o);
        auto* d = new (std::nothrow) PoligonoVista;
        if (!d || o->SetNumObjetos(1) != 0 || o->volumen.SetPoligono(p.n, nullptr) != 0) {
            // The drawing has not been handed to the object yet, so it is freed here.
            delete d;
            continue;
        }
        // The anchor: the first point on a flat floor, else the lowest, with the floor's slope.
        int32_t ancla = 0;
        const bool plano = !p.suelo || (p.suelo->flags & PoligonoSuelo::kPlano);
        if (!plano)
            for (int32_t i = 1; i < p.n; ++i)
                if (p.p[i][2] < p.p[ancla][2]) ancla = i;
        const Vec3 pos{p.p[ancla][0], p.p[ancla][1], p.p[ancla][2]};
        o->posicion = o->posicionVolumen = pos;
        Plano superficie;
        // The plane is relative to the anchor: its last term is the floor's height there minus the
        // anchor's, 0 when the anchor lies on the floor.
        if (!plano) superficie = Plano{p.suelo->a, p.suelo->b, -1.0f, p.suelo->GetAlturaEn(pos.x, pos.y) - pos.z};
        o->volumen.SetPlano(superficie);
        Vec3 puntos[GEObjetoBanda::kMaxPuntos];
        for (int32_t i = 0; i < p.n; ++i) {
            // With the anchor at (10, 20, 5), the point (13, 24, 5) becomes (3, 4, 0).
            puntos[i] = Vec3{p.p[i][0] - pos.x, p.p[i][1] - pos.y, p.p[i][2] - pos.z};
            o->volumen.vertices[i] = Vec2{puntos[i].x, puntos[i].y};
        }
        // Bands run opposite to the colour order: band 0 takes the focus colour, 1 the far one and
        // the rest the near one.
        const uint16_t color = p.banda == 0 ? colores[2] : (p.banda == 1 ? colores[1] : colores[0]);
        if (d->SetSecuencia(puntos, p.n, color, kModoPieza) != 0) {
            delete d;
            continue;
        }
        o->SetObjeto(d, 0);
    }
}

int IndicadorVista::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t c = cargado;
    s->SerializaUint8(grabar, c);
    if (s->HayError()) return 1;
    // Empties the indicator before reading on, so a failed reference leaves it released, and
    // SetBicho below cannot stop early on an unchanged character.
    if (!grabar) Release();
    if (!c) return 0;
    Bicho* b = bicho;
    if (SerializaRefBicho(grabar, b, s)) return 1;
    if (!grabar) {
        // Reset goes first because SetBicho passes the vision to the clipper made there. A
        // character without an active vision of kind 1 at this point is not taken.
        Reset();
        SetBicho(b);
    }
    return 0;
}
