// Breakable wall lines: reading, where an explosion breaks a line, the pieces' models and the saved
// form.
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/TablaAspectos.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

constexpr const char* kAnimacionParedRota = "PARED_ROTA.ANI";
// Units a hit may lie beyond either end of a line and still break it.
constexpr float kToleranciaExtremo = 15.0f;
constexpr double kRadianesABinario = 2147483648.0 / 3.14159265358979323846; // 2^32 per turn
constexpr int32_t kMaxPiezas = 100000;
constexpr int32_t kMaxLineas = 100000;
// A floor polygon in shade.
constexpr uint32_t kPoligonoSombra = 0x8000;

struct FilaMedidas {
    int32_t aspecto;
    MedidasParedRota medidas;
};
constexpr FilaMedidas kMedidas[] = {
    {46, {50, 5, 120, 9}}, {47, {50, 5, 120, 9}}, {48, {50, 5, 80, 6}}, {49, {70, 5, 90, 7}}, {50, {45, 5, 80, 6}},
};
constexpr MedidasParedRota kMedidasOtras = {50, 5, 120, 12};

// Two words, two points of three floats and the height: 8 + 24 + 4 = 36 bytes, in the order of the
// struct.
int SerializaLinea(int grabar, LineaParedRompible& l, StreamGrabacion* s) {
    s->SerializaInt32(grabar, l.aspecto);
    s->SerializaInt32(grabar, l.escenario);
    SerializaFloats(grabar, s, l.ini, 3);
    SerializaFloats(grabar, s, l.fin, 3);
    s->SerializaFloat(grabar, l.altura);
    return s->HayError() ? 1 : 0;
}

bool AspectoValido(int32_t a) { return a >= 0 && a < NUM_ASPECTOS; }

// A piece with no floor polygon counts as unshaded.
bool SueloSombreado(const PoligonoSuelo* p) { return p && (p->flags & kPoligonoSombra); }

} // namespace

// Aspect 47 is in the table and gets a margin of 9; an aspect that is not listed falls back to
// kMedidasOtras, with 12.
MedidasParedRota MedidasParedRota::De(int32_t aspecto) {
    for (const FilaMedidas& f : kMedidas)
        if (f.aspecto == aspecto) return f.medidas;
    return kMedidasOtras;
}

// Both are defined here because the unique_ptr member needs the complete Animador.
ParedRota::ParedRota() = default;
ParedRota::~ParedRota() = default;

int ParedRota::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (SerializaRefSector(grabar, poligono, s)) return 1;
    s->SerializaInt32(grabar, escenario);
    SerializaFloats(grabar, s, pos, 3);
    s->SerializaUint32(grabar, angulo);
    s->SerializaInt32(grabar, aspecto);
    uint32_t presente = animador ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Checked before the animator is made. A scenario of -1 is accepted and stands for none.
        if (escenario < -1 || !AspectoValido(aspecto)) {
            s->MarcaError("broken wall piece with a bad scenario or aspect");
            return 1;
        }
        animador.reset();
        if (presente) {
            animador.reset(new (std::nothrow) Animador);
            if (!animador) return 1;
        }
    }
    if (animador && animador->Serializa(grabar, s)) {
        // A half-read animator is dropped, so the piece does not keep a model in an unknown state.
        if (!grabar) animador.reset();
        return 1;
    }
    // The model's shade byte is not in the animator's block: it comes from the floor again.
    if (!grabar && animador) animador->SetModeloSombreado(SueloSombreado(poligono));
    return s->HayError() ? 1 : 0;
}

void GestorParedesRompibles::Libera() {
    piezas.clear();
    lineas.clear();
}

// A null list is valid: the manager ends up empty but still marked as loaded. Null entries are
// passed over.
int GestorParedesRompibles::Load(const NodoMsb* lista) {
    Libera();
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); i++) {
        const NodoMsb* n = lista->GetElemento(i);
        if (!n) continue;
        LineaParedRompible l;
        n->GetVector3Tag("POS_INI", l.ini[0], l.ini[1], l.ini[2], 0, 0, 0);
        n->GetVector3Tag("POS_END", l.fin[0], l.fin[1], l.fin[2], 0, 0, 0);
        char nombre[32] = {};
        n->GetCadenaTag("ESCENARIO", nombre, sizeof nombre, "");
        // A missing or unknown name gives a negative index, which Serializa accepts only as -1.
        l.escenario = nombre[0] && g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
        n->GetCadenaTag("ASPECTO", nombre, sizeof nombre, "");
        l.aspecto = nombre[0] ? GetIdAspecto(nombre) : 0;
        l.altura = n->GetFloatTag("ALTURA", 30.0f);
        lineas.push_back(l);
    }
    cargado = 1;
    return 0;
}

// Works in the ground plane: the blast is projected on the line, giving t, its place along it (0
// at ini, 1 at fin), and its distance to the side. The result is written only once every test has
// passed.
bool GestorParedesRompibles::Impacto(const LineaParedRompible& l, const Explosion& e, ImpactoPared& r) {
    if (l.escenario != e.GetIndiceSector()) return false;
    if (!(l.ini[2] - e.alcanceVertical < e.pos[2] && e.pos[2] < l.ini[2] + l.altura)) return false;
    const double dx = double(l.fin[0]) - l.ini[0], dy = double(l.fin[1]) - l.ini[1], dz = double(l.fin[2]) - l.ini[2];
    const double px = double(e.pos[0]) - l.ini[0], py = double(e.pos[1]) - l.ini[1];
    const double d2 = dx * dx + dy * dy;
    const double largo = std::sqrt(d2);
    // A line of no length has no place along it to break.
    if (!(largo > 0) || !std::isfinite(largo)) return false;
    // The cross product over the length is the signed sideways distance, and the dot product over
    // the squared length is t. For a line from (0,0) to (200,0) and a blast at (50,30), distancia
    // is -30 and t is 0.25.
    const double distancia = (px * dy - py * dx) / largo;
    double t = (px * dx + py * dy) / d2;
    // The end tolerance as a fraction of the line: 15 units on a length of 200 give 0.075, so t
    // must lie strictly between -0.075 and 1.075. A hit beyond an end is then pulled back onto the
    // line.
    const double u = kToleranciaExtremo / largo;
    if (t >= 1 + u || t <= -u) return false;
    if (t >= 1)
        t = 0.99999;
    else if (t < 0)
        t = 0;
    // Written as a negated comparison so that a NaN distance is rejected as well.
    if (!(std::fabs(distancia) < e.radio)) return false;
    r.angulo = AnguloDeVector(float(-dx), float(-dy));
    // The piece keeps one width away from each end where the line is long enough.
    const double j = MedidasParedRota::De(l.aspecto).ancho / largo;
    // The shift along the line, in units. With a width of 50 on a length of 200, j is 0.25: t =
    // 0.1 gives 30, moving the centre from 20 to 50, and t = 0.9 gives -30, moving it from 180 to
    // 150. Between 0.25 and 0.75 nothing moves.
    const double m = t <= j ? (j - t) * largo : t < 1 - j ? 0.0 : (1 - j - t) * largo;
    const double largo3 = std::sqrt(d2 + dz * dz);
    r.centro[0] = float(l.ini[0] + t * dx + m * dx / largo3);
    r.centro[1] = float(l.ini[1] + t * dy + m * dy / largo3);
    r.centro[2] = float(l.ini[2] + m * dz / largo3);
    return true;
}

void GestorParedesRompibles::OnExplosion(const Explosion& e) {
    for (const LineaParedRompible& l : lineas) {
        ImpactoPared r{};
        if (!Impacto(l, e, r)) continue;
        Sector* s = g_Mundo ? g_Mundo->GetSector(uint32_t(l.escenario)) : nullptr;
        PoligonoSuelo* pol = s ? s->FindPoligonoZ(r.centro[0], r.centro[1], r.centro[2]) : nullptr;
        // Asked anew for each line, so a piece made for an earlier line in this same explosion can
        // already block this one.
        if (HayParedRota(l.escenario, r.centro, l.aspecto)) continue;
        if (auto p = CreaParedRota(l.escenario, pol, r.centro, r.angulo, l.aspecto)) piezas.push_back(std::move(p));
    }
}

bool GestorParedesRompibles::HayParedRota(int32_t escenario, const float p[3], int32_t aspecto) const {
    const MedidasParedRota n = MedidasParedRota::De(aspecto);
    // Half the piece's diagonal, squared, less twice the margin, squared. For aspect 46 this is
    // 2500 + 25 - 324 = 2201. Two such pieces add up to 4402, so they overlap when their centres
    // are less than about 66 units apart.
    const float propio = n.ancho * n.ancho + n.fondo * n.fondo - 4 * n.margen * n.margen;
    for (const auto& pieza : piezas) {
        if (pieza->escenario != escenario) continue;
        const MedidasParedRota m = MedidasParedRota::De(pieza->aspecto);
        // The two height ranges overlap: each piece spans from its own z up to its alto, and
        // ranges that merely touch do not count.
        if (!(pieza->pos[2] - n.alto < p[2] && p[2] < pieza->pos[2] + m.alto)) continue;
        const float dx = p[0] - pieza->pos[0], dy = p[1] - pieza->pos[1];
        if (dx * dx + dy * dy < propio + (m.ancho * m.ancho + m.fondo * m.fondo - 4 * m.margen * m.margen)) return true;
    }
    return false;
}

// The piece and its animator are held by unique_ptr from the start, so every early return frees
// what was already made.
std::unique_ptr<ParedRota> GestorParedesRompibles::CreaParedRota(int32_t escenario, PoligonoSuelo* poligono,
                                                                 const float p[3], uint32_t angulo, int32_t aspecto) {
    const MedidasParedRota m = MedidasParedRota::De(aspecto);
    std::unique_ptr<ParedRota> pieza(new (std::nothrow) ParedRota);
    if (!pieza) return nullptr;
    pieza->animador.reset(new (std::nothrow) Animador);
    if (!pieza->animador) return nullptr;
    // Four x,y pairs. ancho is half the full width, so 50 makes a piece 100 units wide, while
    // fondo is the whole depth, on the negative y side.
    const float contorno[8] = {-m.ancho, 0, -m.ancho, -m.fondo, m.ancho, -m.fondo, m.ancho, 0};
    if (pieza->animador->InitConPuntos(escenario, kAnimacionParedRota, 4, contorno, m.alto * 0.5f, 0)) return nullptr;
    pieza->animador->SetModeloSombreado(SueloSombreado(poligono));
    pieza->animador->SetAspecto(aspecto, true);
    // Dividing undoes the binary scale: 0x40000000 becomes a quarter turn, which puts the ends of
    // the box along y.
    const double a = double(angulo) / kRadianesABinario;
    const float cx = float(m.ancho * std::cos(a)), cy = float(m.ancho * std::sin(a));
    const float desde[3] = {p[0] - cx, p[1] - cy, p[2] - 5}, hasta[3] = {p[0] + cx, p[1] + cy, p[2] - 5};
    // The box starts 5 units below the piece, so 5 is added to the height to keep its top at p[2]
    // + alto.
    pieza->animador->SetCajaModelo(desde, hasta, m.alto + 5);
    pieza->escenario = escenario;
    for (int i = 0; i < 3; i++) pieza->pos[i] = p[i];
    pieza->angulo = angulo;
    pieza->aspecto = aspecto;
    pieza->poligono = poligono;
    return pieza;
}

void GestorParedesRompibles::Actualiza() {
    // A piece read from a save may have no animator, and is then left alone.
    for (const auto& p : piezas)
        if (p->animador) p->animador->UpdateModelo(p->angulo, p->pos, p->poligono);
}

void GestorParedesRompibles::Coloca() {
    // Pieces in a scenario without a scene are skipped, and a later call can place them once it is
    // there.
    for (const auto& p : piezas)
        if (p->animador && GetEscenaEscenario(p->escenario))
            p->animador->SetPosicion(p->angulo, p->pos[0], p->pos[1], p->pos[2], p->poligono, p->escenario);
}

int GestorParedesRompibles::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Only a failed read empties the manager; a failed write must not destroy the pieces in play.
    auto falla = [&] {
        if (!grabar) Libera();
        return 1;
    };
    int32_t n = int32_t(piezas.size());
    if (!SerializaCuenta(grabar, s, n, 28, kMaxPiezas)) return falla();
    if (!grabar) {
        // This clears the lines too, so nothing of the earlier state is mixed with what is read.
        // The count is already held in n.
        Libera();
        for (int32_t i = 0; i < n; i++) {
            piezas.emplace_back(new (std::nothrow) ParedRota);
            if (!piezas.back()) return falla();
        }
    }
    for (auto& p : piezas)
        if (p->Serializa(grabar, s)) return falla();
    int32_t nl = int32_t(lineas.size());
    if (!SerializaCuenta(grabar, s, nl, 36, kMaxLineas)) return falla();
    if (!grabar) lineas.assign(size_t(nl), LineaParedRompible());
    for (LineaParedRompible& l : lineas) {
        if (SerializaLinea(grabar, l, s)) return falla();
        // Validated line by line as they are read, since the aspect and the scenario later select
        // measures and a sector.
        if (!grabar && (l.escenario < -1 || !AspectoValido(l.aspecto))) {
            s->MarcaError("breakable wall line with a bad scenario or aspect");
            return falla();
        }
    }
    return s->HayError() ? falla() : 0;
}

// A zero byte is the whole block, with no counts after it, so reading and writing must agree on
// cargado before going on.
int GestorParedesRompibles::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    if (Serializa(grabar, s)) {
        cargado = 0;
        return 1;
    }
    return 0;
}
