// The in-mission briefing's marks, texts and sounds.
#include "Pantalla/Briefing/TareasBriefing.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/Opciones.h"

#include <cmath>

namespace {

// Draws an in-mission briefing's marks and texts and ties each sound to the lifetime of its
// element. A mark asks GetPunto for its place at each draw and projects it through the main
// viewer's view, so it follows an entity that moves. A sound starts in its constructor, is polled
// through IsTerminado and is stopped by its destructor. The loop flag picks who plays, polls and
// stops it, so it must not change after construction: the stream handle belongs to the player that
// gave it.
GestorSndFis* SonidoTarea() { return g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr; }

} // namespace

TareaPos::TareaPos(const float p[3], int32_t esc, Bicho* b) : escenario(esc) {
    punto[0] = p[0];
    punto[1] = p[1];
    punto[2] = p[2];
    bicho.Set(b);
}

// An entity that resolves wins over the fixed point, and its scenario wins with it. Otherwise the
// stored point serves, unless its scenario is negative; then the outputs stay untouched.
bool TareaPos::GetPunto(float out[3], int32_t& esc) const {
    if (const Bicho* b = bicho.Get()) {
        out[0] = b->pos[0];
        out[1] = b->pos[1];
        out[2] = b->pos[2];
        esc = b->escenario;
        return true;
    }
    if (escenario < 0) return false;
    out[0] = punto[0];
    out[1] = punto[1];
    out[2] = punto[2];
    esc = escenario;
    return true;
}

void TareaPos::Draw(GEAreaDibujo& area) {
    GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    Visor* v = g ? g->GetVisorPrincipal() : nullptr;
    float p[3];
    int32_t esc = -1;
    if (!v || !v->vista || !GetPunto(p, esc) || esc != v->escenario) return;
    const GEVista& vista = *v->vista;
    // Negated so that a NaN scale is refused along with zero and negatives, before the divisions
    // below.
    if (!(vista.escalaInversa > 0.0f)) return;
    Vec2 q;
    vista.proyeccion.Proyecta(q, Vec3{p[0], p[1], p[2]});
    // With the viewer at x 100, the view origin at 50 and an inverse scale of 2, a projected x of
    // 90 lands at 100 + (90 - 50) / 2 = 120.
    const float sx = float(v->rectVista.x) + (q.x - vista.origen.x) / vista.escalaInversa;
    const float sy = float(v->rectVista.y) + (q.y - vista.origen.y) / vista.escalaInversa;
    // Converting a float outside the int32_t range is undefined, so far points are dropped first;
    // the limit also leaves room for the 16-pixel arms.
    if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1e6f || std::fabs(sy) > 1e6f) return;
    const int32_t x = int32_t(sx), y = int32_t(sy);
    area.DrawLinea(x - 16, y - 16, x + 16, y + 16, 0xF800, DIBUJO_NORMAL);
    area.DrawLinea(x + 16, y - 16, x - 16, y + 16, 0xF800, DIBUJO_NORMAL);
}

// The text as it stands (a '%' in it is drawn, not read as a format), in the briefing font; in the
// built-in set while that font is not loaded.
void TareaTexto::Draw(GEAreaDibujo& area) {
    const ServiciosPantalla* s = GetServiciosPantalla();
    if (const GEFuente* f = s ? s->GetFuenteBriefing() : nullptr)
        area.DrawTexto(*f, x, y, color, texto.c_str(), DIBUJO_NORMAL);
    else
        area.DrawTextoSistema(x, y, color, 0, texto.c_str());
}

TareaStream::TareaStream(const char* fichero, bool l) : loop(l) {
    if (loop) {
        GestorSndFis* s = SonidoTarea();
        stream = s ? s->PlayStream(fichero, g_Opciones ? g_Opciones->volMusicaJuego : 1.0f) : 0;
    } else {
        stream = PlayStream(fichero, g_Opciones ? g_Opciones->volBriefing : 1.0f);
    }
}

TareaStream::~TareaStream() {
    if (stream == 0 || IsTerminado()) return;
    if (loop) {
        if (GestorSndFis* s = SonidoTarea()) s->StopStream(stream);
    } else {
        StopStream(stream);
    }
}

bool TareaStream::IsTerminado() const {
    if (stream == 0) return true;
    if (loop) {
        const GestorSndFis* s = SonidoTarea();
        return !s || !s->IsSonandoStream(stream);
    }
    return !IsSonandoStream(stream);
}
