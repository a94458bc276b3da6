// The scenes' services during a mission.
#include "Pantalla/SupraInterfaz/ServiciosEscenaJuego.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/EnlaceEscenarios.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "utils/Ayudantes.h"
#include "utils/ListaEnlazada.h"
#include "utils/StreamGrabacion.h"

// Serves the scenes from the mission's libraries and world, and owns the rain's splashes.
// SalpicaLluvia adds a splash where a drop meets the floor, AvanzaSalpicaduras steps them and
// destroys the finished ones, and SerializaClima saves or restores them after the views' weather.
// The list holds raw pointers made by RegistroChuminadas, so whatever leaves it must go back
// through Destruye.
ServiciosEscenaJuego::~ServiciosEscenaJuego() {
    VaciaSalpicaduras();
    Retira();
}

GELibreriaGrafica* ServiciosEscenaJuego::GetLibreria(const char* nombre) { return librerias_.GetLibreria(nombre); }

void ServiciosEscenaJuego::NotificaProgreso(int porcentaje) { AvanzaProgreso(porcentaje); }

GEEscena* ServiciosEscenaJuego::GetEscenaMundo(int i) {
    if (!g_Mundo || !g_Mundo->gestorEscenarios) return nullptr;
    Escenario* e = g_Mundo->gestorEscenarios->GetEscenario(i);
    return e ? e->escena.get() : nullptr;
}

bool ServiciosEscenaJuego::SalpicaLluvia(int32_t sector, const GEProyeccion& vista, const Vec2& p) {
    // The sign is tested before the cast, since a negative sector would turn into a huge unsigned
    // index.
    Sector* s = g_Mundo && sector >= 0 ? g_Mundo->GetSector(uint32_t(sector)) : nullptr;
    if (!s) return false;
    ResultadoPick r;
    // From here on the answer is true even when no splash is shown: it tells that the drop met a
    // floor, not that an effect was made.
    if (!s->PickSuelo(p.x, p.y, vista, r) || !r.poligono) return false;
    // The drop has landed; a splash shows it while there is room and the animation can be had.
    if (int32_t(salpicaduras_.size()) >= kMaxSalpicaduras) return true;
    // The splash takes no id from the world's count: the world stays as an undrawn run leaves it.
    const int32_t siguienteId = g_Mundo->siguienteIdChuminada;
    AnimadorEscenario* a = RegistroChuminadas::Create("ANIM_2D");
    g_Mundo->siguienteIdChuminada = siguienteId;
    auto* efecto = dynamic_cast<EfectoEscenario*>(a);
    const float pos[3] = {r.punto[0], r.punto[1], r.punto[2]};
    // Added onto the floor: a splash only lightens what it lands on.
    if (!efecto || efecto->Lanza(s->GetIndice(), pos, 0, 5.0f, 1.0f, 0.0f, "GOTA.AN2", int32_t(DIBUJO_SUMA)) != 0) {
        // The effect is not in the list yet, so nothing else would free it.
        RegistroChuminadas::Destruye(a);
        return true;
    }
    salpicaduras_.push_back(a);
    return true;
}

bool ServiciosEscenaJuego::IsEnlaceOculto(const EnlaceEscenarios* enlace, uint32_t giro) {
    return enlace && enlace->IsOculto(giro);
}

// No link means no restriction, so the point shows; IsEnlaceOculto likewise answers false without
// one.
bool ServiciosEscenaJuego::IsVisibleEnlace(const EnlaceEscenarios* enlace, const Vec3& p,
                                           const GEProyeccion& proyeccion, int32_t vista) {
    return !enlace || enlace->IsVisible(p, &proyeccion, vista);
}

void ServiciosEscenaJuego::AvanzaSalpicaduras() {
    // Compacts the list in place, keeping its order: with three splashes and the second finished,
    // the third moves to index 1 and the resize leaves two.
    size_t quedan = 0;
    for (AnimadorEscenario* a : salpicaduras_) {
        a->Update();
        if (a->HaTerminado()) {
            RegistroChuminadas::Destruye(a);
            continue;
        }
        salpicaduras_[quedan++] = a;
    }
    salpicaduras_.resize(quedan);
}

void ServiciosEscenaJuego::VaciaSalpicaduras() {
    for (AnimadorEscenario* a : salpicaduras_) RegistroChuminadas::Destruye(a);
    salpicaduras_.clear();
}

namespace {

// A count the loaded world must already have: written as it is, refused when the saved one differs.
bool SerializaCuentaDelMundo(int grabar, StreamGrabacion* s, int32_t cuenta, const char* error) {
    // Saving leaves n equal to the count, so the comparison can fail only on a load, when the
    // stream overwrites n. A stream error is tested first, because n then means nothing.
    int32_t n = cuenta;
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    if (n != cuenta) s->MarcaError(error);
    return n == cuenta;
}

} // namespace

// Saving and loading share this path, so the order of the calls is the saved layout. Returns 0 on
// success and 1 on failure.
int ServiciosEscenaJuego::SerializaClima(int grabar, StreamGrabacion* s) {
    const int32_t escenarios = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
    if (!SerializaCuentaDelMundo(grabar, s, escenarios, "a weather part for another scenario count")) return 1;
    for (int32_t i = 0; i < escenarios; i++) {
        GEEscena* e = GetEscenaMundo(i);
        int32_t vistas = 0;
        // A scenario without a scene still takes its place in the stream, with a view count of 0.
        if (e)
            for (IteradorLista<GEVista*> it(e->vistas); !it.IsFin(); it.Next()) vistas++;
        if (!SerializaCuentaDelMundo(grabar, s, vistas, "a weather part for another view count")) return 1;
        if (e)
            for (IteradorLista<GEVista*> it(e->vistas); !it.IsFin(); it.Next())
                if (it.Get()->SerializaClima(grabar, s) != 0) return 1;
    }
    // A load replaces the current splashes. Once they are gone m starts at 0 and takes the saved
    // count from the stream.
    if (!grabar) VaciaSalpicaduras();
    int32_t m = int32_t(salpicaduras_.size());
    s->SerializaInt32(grabar, m);
    if (s->HayError()) return 1;
    // The count is checked before it drives the loop, and splashes without a world are refused
    // because loading one reads and writes g_Mundo.
    if (m < 0 || m > kMaxSalpicaduras || (!grabar && !g_Mundo && m > 0)) {
        s->MarcaError("a splash count out of range");
        return 1;
    }
    for (int32_t i = 0; i < m; i++) {
        if (grabar) {
            if (salpicaduras_[size_t(i)]->Serializa(1, s) != 0) return 1;
            continue;
        }
        // As when it lands: a splash takes no id from the world's count.
        const int32_t siguienteId = g_Mundo->siguienteIdChuminada;
        AnimadorEscenario* a = RegistroChuminadas::Create("ANIM_2D");
        g_Mundo->siguienteIdChuminada = siguienteId;
        auto* efecto = dynamic_cast<EfectoEscenario*>(a);
        // The failed splash is not in the list, so it is destroyed apart from those already
        // loaded. An error is marked only if the stream has none, which keeps the first cause.
        if (!efecto || efecto->Serializa(0, s) != 0 || s->HayError() || !efecto->activo) {
            RegistroChuminadas::Destruye(a);
            VaciaSalpicaduras();
            if (!s->HayError()) s->MarcaError("a splash that does not play");
            return 1;
        }
        salpicaduras_.push_back(a);
    }
    return s->HayError() ? 1 : 0;
}
