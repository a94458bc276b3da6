// The animator's bone-attached effects: blood, bubbles, blowtorch, splashes, cigarette smoke, the
// flamethrower jet with its cut surface, and body fire.
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Efectos/EfectoNombradoMundo.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

// Runs the effects that follow an animator's bones. ResetEfectosAnimacion starts, stops or clears
// them from the current animation's flags, and UpdateEfectos then sends each tick to the matching
// update function. An effect whose flag has gone may still be updated so that it can run out
// before it is freed. Blood, bubbles, jet and fire belong to the animator and are drawn through a
// ParteEfecto on a scene object, while particle emitters sit in the slots of "emisores".
// SerializaEmisores saves those slots and makes the emitters again on loading.
constexpr int kParteSangre = 2;
constexpr int kParteBurbujas = 3;
constexpr int kParteFuego = 5;
constexpr float kAlcanceChorro = 140.0f;
constexpr float kLargoChorro = 120.0f;

Escenario* RegistroEscenario(int32_t i) {
    // An index out of range gives null, so callers can pass the animator's scenario unchecked and
    // test the result once.
    if (!g_Mundo || i < 0 || i >= g_Mundo->GetNumEscenarios()) return nullptr;
    return g_Mundo->GetEscenario(i);
}

// Whether a viewer shows the scenario this tick.
bool EscenarioMostrado(int32_t i) {
    return g_Mundo && i >= 0 && size_t(i) < g_Mundo->escenariosMostrados.size() &&
           g_Mundo->escenariosMostrados[size_t(i)] != 0;
}

// Flame image table t (0 the jet, 1 the body fire); false when it is not made or lacks an image.
bool ImagenesLanzallamas(int t, GEBitmap* (&tabla)[kImagenesLanzallamas]) {
    GEBitmap* const* imagenes = GetTablaLanzallamas(t);
    if (!imagenes) return false;
    for (int i = 0; i < kImagenesLanzallamas; i++) {
        tabla[i] = imagenes[i];
        // On failure the caller's table may be partly filled and must not be used.
        if (!tabla[i]) return false;
    }
    return true;
}

Vec3 V(const float (&p)[3]) { return Vec3{p[0], p[1], p[2]}; }

// Puts an effect into part i of a scene object behind an effect part.
void PonEnParte(GEObjeto3D* o, int i, GEObjetoMultiCanal* e) {
    if (!o) return;
    // If the part cannot be made, the effect lives on undrawn and the animator still owns it.
    if (auto* p = new (std::nothrow) ParteEfecto(e)) o->SetObjeto(p, i);
}

template <class T> void QuitaDeParte(GEObjeto3D* o, int i, T*& e) {
    // The part is taken off before the effect is deleted, because the part was built around that
    // pointer.
    if (o) o->SetObjeto(nullptr, i);
    delete e;
    e = nullptr;
}

void BorraEmisor(EmisorParticulas*& e) {
    delete e;
    e = nullptr;
}

// The frame of a time mark of the current state; "falta" when it has none.
int32_t Marca(const Animador& a, const char* nombre, int32_t falta) {
    const int32_t f = a.GetFrameMarcaActual(nombre);
    return f == -1 ? falta : f;
}

} // namespace

void Animador::LiberaEfectos() {
    LiberaEfectosOcultos();
    QuitaDeParte(objeto, kParteBurbujas, burbujas);
    QuitaDeParte(objeto, kParteFuego, fuego);
}

// Frees everything except the bubbles and the body fire, which LiberaEfectos adds.
void Animador::LiberaEfectosOcultos() {
    for (EmisorParticulas*& e : emisores) BorraEmisor(e);
    QuitaDeParte(objeto, kParteSangre, sangre);
    if (objetoChorro) {
        // The jet is unhooked from its scene object before it is deleted, and the cut surface goes
        // after the jet, which was given a pointer to it through SetPlano.
        objetoChorro->SetObjeto(nullptr, 0);
        if (Escenario* e = RegistroEscenario(escenario); e && e->escena) e->escena->QuitaObjeto(objetoChorro);
        objetoChorro = nullptr;
    }
    delete chorro;
    chorro = nullptr;
    delete corteChorro;
    corteChorro = nullptr;
}

namespace {

// A world bone position: the model position turned by the animator's angle, plus its position.
struct Huesos {
    // Both members are references, so this helper is for use within one call. The position is
    // passed apart from the animator because the jet may follow posGrafico instead of pos.
    const Animador& a;
    const float (&pos)[3];
    void Indice(int32_t i, float (&out)[3], const float* desplazamiento = nullptr) const {
        a.GetPosHuesoMundoIndice(i, desplazamiento, out);
        for (int k = 0; k < 3; k++) out[k] += pos[k];
    }
    void Nombre(const char* n, float (&out)[3], const float* desplazamiento = nullptr) const {
        a.GetPosHuesoMundo(n, desplazamiento, out);
        for (int k = 0; k < 3; k++) out[k] += pos[k];
    }
};

EmisorParticulas* NuevoEmisor(Animador* dueno, int32_t escenario, const float (&p)[3], uint32_t angulo, uint32_t n,
                              float radio, float altura) {
    auto* e = new (std::nothrow) EmisorParticulas();
    if (!e) return nullptr;
    // A nonzero result from Init means failure. Callers get null and leave the slot empty, so a
    // later update can try again.
    if (e->Init(escenario, p, angulo, n, radio, altura, false)) {
        delete e;
        return nullptr;
    }
    e->dueno = dueno;
    return e;
}

} // namespace

void Animador::ResetEfectosAnimacion() {
    const DefinicionAnimacion* d = animacionActual;
    if (!d) return;
    if (d->sangre != -1 && sangrePermitida) {
        // CreaSangre refuses to run while blood exists, so the old burst must go first unless
        // mantenerSangre asks to keep it. That request lasts for one reset.
        if (sangre && !mantenerSangre) QuitaDeParte(objeto, kParteSangre, sangre);
        CreaSangre(d->sangre);
        mantenerSangre = 0;
    }
    // UpdateHumo reads the smoke's time marks just when it makes the emitter. Dropping the old one
    // lets the new animation's marks take effect.
    if (d->flags & ANIM_HUMOTABACO) BorraEmisor(emisores[EMISOR_HUMO]);
    if (burbujas) QuitaDeParte(objeto, kParteBurbujas, burbujas);
    if (d->flags & ANIM_BAZOOKA) LanzaFogonazoBazooka();

    if (!(d->flags & ANIM_LANZALLAMAS)) {
        // The jet is stopped here, not freed. UpdateLlamas keeps advancing it and frees it once it
        // has finished.
        if (chorro) chorro->Para();
        return;
    }
    // A jet that is still dying down is started again, so there is one jet and one scene object at
    // a time.
    if (chorro) {
        chorro->Arranca();
        return;
    }
    GEBitmap* imagenes[kImagenesLanzallamas];
    Escenario* registro = RegistroEscenario(escenario);
    if (!registro || !registro->escena || !ImagenesLanzallamas(0, imagenes)) return;
    objetoChorro = registro->escena->CreaObjeto(0);
    if (!objetoChorro) return;
    auto* e = new (std::nothrow) GEEfectoSprites();
    // The tests run from left to right, so Init is called only with a part reserved and an effect
    // allocated. On failure the scene object made above is removed too.
    if (objetoChorro->SetNumObjetos(1) || !e || e->Init(imagenes, kImagenesLanzallamas, V(pos), Vec3{}, 1, 130)) {
        delete e;
        registro->escena->QuitaObjeto(objetoChorro);
        objetoChorro = nullptr;
        return;
    }
    // The box is in the jet's own axes: x from -1 to 120 and y from -10 to 10. Vertices 1 and 2
    // are the far end, and UpdateLlamas relies on that order to change the length.
    const float caja[8] = {-1.0f, -10.0f, kLargoChorro, -10.0f, kLargoChorro, 10.0f, -1.0f, 10.0f};
    if (objetoChorro->volumen.SetPoligono(4, nullptr) == 0) {
        for (int i = 0; i < 4; i++) objetoChorro->volumen.vertices[i] = Vec2{caja[2 * i], caja[2 * i + 1]};
        objetoChorro->volumen.SetAltura(10.0f);
    }
    chorro = e;
    chorro->Arranca();
    PonEnParte(objetoChorro, 0, chorro);
    objetoChorro->posicion = objetoChorro->posicionVolumen = V(pos);
    objetoChorro->angulo = angulo;
}

// The back-blast: a burst at the bazooka's tip, handed to the world's effects.
void Animador::LanzaFogonazoBazooka() {
    Escenario* registro = RegistroEscenario(escenario);
    if (!registro || !registro->escena) return;
    float punta[3];
    Huesos{*this, pos}.Indice(representacion ? representacion->nodoBazooka : -1, punta);
    auto* e = new (std::nothrow) EfectoNombradoMundo();
    if (!e) return;
    // The world takes the effect when AddEfecto returns 0. If either call fails it is still ours
    // to delete.
    if (e->Init(registro->escena.get(), V(punta), angulo, 0) || g_Mundo->AddEfecto(e)) delete e;
}

void Animador::CreaSangre(int32_t tipo) {
    if (!sangrePermitida || sangre) return;
    float p[3];
    Huesos{*this, pos}.Indice(representacion ? representacion->nodoPecho : -1, p);
    auto* e = new (std::nothrow) GEEfectoRayos();
    if (!e) return;
    // Kind 0 gives Init 32 and 0, and other kinds give it 60 and 1. An effect left without
    // channels counts as a failure.
    if (e->Init(tipo == 0 ? 32 : 60, V(p), Vec3{}, tipo == 0 ? 0 : 1) || e->numCanales == 0) {
        delete e;
        return;
    }
    e->Arranca();
    e->flags |= GEObjetoMultiCanal::FLAG_UNA_VEZ;
    sangre = e;
    tipoSangre = tipo == 0 ? 0 : 1;
    PonEnParte(objeto, kParteSangre, sangre);
    mantenerSangre = 0;
}

void Animador::UpdateSangre() {
    if (!sangre) return;
    // Blood follows the chest only while the current animation's kind is 1. Otherwise it stays
    // where it burst.
    if (animacionActual && animacionActual->sangre == 1) {
        float p[3];
        Huesos{*this, pos}.Indice(representacion ? representacion->nodoPecho : -1, p);
        sangre->SetPosicion(p[0], p[1], p[2]);
    }
    sangre->Avanza();
    if (sangre->IsAcabado()) QuitaDeParte(objeto, kParteSangre, sangre);
}

// Handles two separate effects: bubbles at the head in the animator's own scenario, and an emitter
// on the water of the scenario where the dive comes out. Either can run without the other.
void Animador::UpdateBurbujas() {
    const uint32_t flags = animacionActual ? animacionActual->flags : 0;
    const Huesos huesos{*this, pos};
    const int32_t cabeza = representacion ? representacion->nodoCabeza : -1;
    if (!(flags & ANIM_BUBBLES)) {
        if (burbujas) burbujas->Reinicia();
    } else if (EscenarioMostrado(escenario)) {
        float p[3];
        huesos.Indice(cabeza, p);
        if (!burbujas) {
            auto* e = new (std::nothrow) GEEfectoLuz();
            if (e && e->Init(30, V(p), Vec3{}, 80, false) == 0) {
                if (const Escenario* r = RegistroEscenario(escenario)) {
                    const uint8_t* c = r->colorBurbujas;
                    e->SetColores(c[0], c[1], c[2], c[3], c[4], c[5]);
                }
                e->Arranca();
                burbujas = e;
                PonEnParte(objeto, kParteBurbujas, burbujas);
            } else {
                // Nothing is stored after a failure, so the next shown tick tries again.
                delete e;
            }
        }
        if (burbujas) {
            burbujas->SetPosicion(p[0], p[1], p[2]);
            burbujas->Avanza();
        }
    }

    EmisorParticulas*& sup = emisores[EMISOR_BURBUJAS];
    if (flags & ANIM_BUBBLES_SUPERFICIE) {
        const int32_t destino = g_Mundo ? g_Mundo->GetDestinoSalidaBuceo(escenario) : -1;
        // Without a shown destination the surface emitter stays as it is, neither moved nor
        // updated.
        if (destino < 0 || !EscenarioMostrado(destino)) return;
        // The target is worked out when the emitter is first needed and then once every 50
        // updates, which saves searching the polygons each tick.
        if (!sup || cuentaBurbuja < 1) {
            float objetivo[3];
            huesos.Indice(cabeza, objetivo);
            // The water surface under the head in the surface scenario.
            if (Sector* s = g_Mundo->GetSector(uint32_t(destino)))
                for (int32_t i = 0; i < s->GetNumPoligonos1(); i++) {
                    const PoligonoSuelo* p = s->GetPoligono(i);
                    if (p && (p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4) &&
                        p->ContienePunto(objetivo[0], objetivo[1])) {
                        // The first matching polygon under the head gives the height. If none
                        // matches, the head's own height remains.
                        objetivo[2] = p->GetAlturaEn(objetivo[0], objetivo[1]);
                        break;
                    }
                }
            if (sup) {
                // The factor 0.02 spreads the distance over the 50 updates of the count. A head 10
                // units away in x gives a drift of 0.2 per tick, which adds up to 10. The height
                // does not drift.
                derivaBurbuja[0] = (objetivo[0] - sup->pos[0]) * 0.02f;
                derivaBurbuja[1] = (objetivo[1] - sup->pos[1]) * 0.02f;
                derivaBurbuja[2] = 0.0f;
            } else if ((sup = NuevoEmisor(this, destino, objetivo, angulo, 1, 10.0f, 5.0f))) {
                const float cero[3] = {};
                sup->SetParticula(0, BUBBLES_SUPERFICIE, objetivo, cero, 0, -1);
            }
            cuentaBurbuja = 50;
        }
        if (!sup) return;
        for (int k = 0; k < 3; k++) sup->pos[k] += derivaBurbuja[k];
        sup->SetPosParticula(0, sup->pos[0], sup->pos[1], sup->pos[2]);
        cuentaBurbuja--;
        sup->Update();
    } else if (sup) {
        // Once the flag is gone the emitter is switched off but still updated until its particles
        // have ended.
        sup->Apaga();
        sup->Update();
        if (sup->IsAcabado()) BorraEmisor(sup);
    }
}

void Animador::UpdateSoplete() {
    EmisorParticulas*& e = emisores[EMISOR_SOPLETE];
    if (!animacionActual || !(animacionActual->flags & ANIM_SOPLETE)) {
        // Unlike the splashes, the blowtorch does not run out: its emitter is deleted at once.
        BorraEmisor(e);
        return;
    }
    // A full turn is 2^32 angle units. The value 1073741824 is a quarter turn and gives the
    // direction (0, 1).
    const double rad = double(angulo) * (6.283185307179586 / 4294967296.0);
    const float dir[2] = {float(std::cos(rad)), float(std::sin(rad))};
    float inicio[3], chispas[3];
    Huesos{*this, pos}.Indice(representacion ? representacion->nodoSoplete : -1, inicio);
    // The flame starts 3.5 units ahead of the bone and 6 above it, and the sparks 20 further on.
    // With the bone at the origin and angle 0 they are at (3.5, 0, 6) and (23.5, 0, 6).
    inicio[0] += 3.5f * dir[0], inicio[1] += 3.5f * dir[1], inicio[2] += 6.0f;
    chispas[0] = inicio[0] + 20.0f * dir[0], chispas[1] = inicio[1] + 20.0f * dir[1], chispas[2] = inicio[2];
    if (!e && (e = NuevoEmisor(this, escenario, inicio, angulo, 2, 12.0f, 10.0f))) {
        // Frames count from 0, so 24 frames end at 23. Without marks the flame and sparks span the
        // whole animation.
        const int32_t ultimo = GetNumFramesActual() - 1;
        const float llama[3] = {4.0f * dir[0], 4.0f * dir[1], 0.0f}, arriba[3] = {0.0f, 0.0f, 3.3f};
        e->SetParticula(0, LLAMA_SOPLETE, inicio, llama, Marca(*this, "INI_LLAMA", 0),
                        Marca(*this, "FIN_LLAMA", ultimo));
        e->SetParticula(1, CHISPA_SMALL, chispas, arriba, Marca(*this, "INI_CHISPAS", 0),
                        Marca(*this, "FIN_CHISPAS", ultimo));
    }
    if (!e) return;
    // The emitter's position and those of its particles are held apart, so each has to be moved.
    for (int k = 0; k < 3; k++) e->pos[k] = inicio[k];
    e->angulo = angulo;
    e->SetPosParticula(0, inicio[0], inicio[1], inicio[2]);
    e->SetPosParticula(1, chispas[0], chispas[1], chispas[2]);
    e->Update();
}

// Runs the swimming, shore and oar splashes through the same step. Each has its own slot, so one
// can run out while another starts.
void Animador::UpdateChapoteo() {
    const uint32_t flags = animacionActual ? animacionActual->flags : 0;
    const Huesos huesos{*this, pos};
    // While "activo" holds the emitter is revived or made, then placed and updated; otherwise it
    // runs out and goes.
    auto paso = [&](int k, bool activo, auto crea, auto coloca) {
        EmisorParticulas*& e = emisores[k];
        if (activo) {
            if (e)
                e->Reanuda();
            else
                e = crea();
            if (!e) return;
            coloca(*e);
            e->Update();
        } else if (e) {
            e->Apaga();
            e->Update();
            if (e->IsAcabado()) BorraEmisor(e);
        }
    };

    const float fuerte[3] = {0.0f, 0.0f, 3.5f}, suave[3] = {0.0f, 0.0f, 1.5f};
    paso(
        EMISOR_NADO, (flags & ANIM_CHAPOTEO) != 0,
        [&] {
            EmisorParticulas* e = NuevoEmisor(this, escenario, pos, angulo, 6, 50.0f, 10.0f);
            if (!e) return e;
            const char* marcas[6] = {"CHAPOTEO_HANDL", "CHAPOTEO_HANDR",  "CHAPOTEO_FOOTL",
                                     "CHAPOTEO_FOOTR", "CHAPOTEO_FOOTL2", "CHAPOTEO_FOOTR2"};
            // Records 0 and 1 are the hands with the strong splash, and 2 to 5 are the feet with
            // the soft one. Each foot has two records because it has two time marks.
            for (uint32_t i = 0; i < 6; i++)
                e->SetParticula(i, i < 2 ? CHAPOTEO_NORMAL : CHAPOTEO_SUAVE, pos, i < 2 ? fuerte : suave,
                                GetFrameMarcaActual(marcas[i]), -1);
            return e;
        },
        [&](EmisorParticulas& e) {
            for (int k = 0; k < 3; k++) e.pos[k] = pos[k];
            e.angulo = angulo;
            const float atras[3] = {-5.0f, 0.0f, 0.0f}; // 5 units behind the foot, before the turn
            float p[3];
            // The order must match the marks used when the emitter was made: record 4 is the left
            // foot's second splash, so the left foot appears again.
            const char* huesosNado[6] = {"Bip01 L Hand", "Bip01 R Hand", "Bip01 L Foot",
                                         "Bip01 R Foot", "Bip01 L Foot", "Bip01 R Foot"};
            for (uint32_t i = 0; i < 6; i++) {
                huesos.Nombre(huesosNado[i], p, i < 2 ? nullptr : atras);
                e.SetPosParticula(i, p[0], p[1], p[2]);
            }
        });

    // The flag alone is not enough. Leaving ground of type 3 lets the splash run out even if the
    // animation goes on.
    const bool orilla = (flags & ANIM_CHAPOTEO_ORILLA) && poligono && poligono->tipoSuelo == 3;
    paso(
        EMISOR_ORILLA, orilla,
        [&] {
            EmisorParticulas* e = NuevoEmisor(this, escenario, pos, angulo, 2, 10.0f, 10.0f);
            if (!e) return e;
            e->SetParticula(0, CHAPOTEO_NORMAL, pos, fuerte, GetFrameMarcaActual("PASOL"), -1);
            e->SetParticula(1, CHAPOTEO_NORMAL, pos, fuerte, GetFrameMarcaActual("PASOR"), -1);
            return e;
        },
        [&](EmisorParticulas& e) {
            for (int k = 0; k < 3; k++) e.pos[k] = pos[k];
            e.angulo = angulo;
            float p[3];
            huesos.Nombre("Bip01 L Foot", p);
            e.SetPosParticula(0, p[0], p[1], p[2] + 1.0f);
            huesos.Nombre("Bip01 R Foot", p);
            e.SetPosParticula(1, p[0], p[1], p[2] + 1.0f);
        });

    float remo[3];
    const float desplazamiento[3] = {-20.0f, -20.0f, -15.0f};
    // Worked out before the step because both functions below use it, one to make the emitter and
    // the other to move it.
    huesos.Nombre("remo", remo, desplazamiento);
    paso(
        EMISOR_REMO, (flags & ANIM_CHAPOTEO_REMAR) != 0,
        [&] {
            EmisorParticulas* e = NuevoEmisor(this, escenario, remo, 0, 1, 4.0f, 5.0f);
            if (e) e->SetParticula(0, CHAPOTEO_NORMAL, remo, fuerte, GetFrameMarcaActual("CHAPUZON_REMO"), -1);
            return e;
        },
        [&](EmisorParticulas& e) {
            for (int k = 0; k < 3; k++) e.pos[k] = remo[k];
            e.angulo = 0;
            e.SetPosParticula(0, remo[0], remo[1], remo[2]);
        });
}

void Animador::UpdateHumo() {
    EmisorParticulas*& e = emisores[EMISOR_HUMO];
    const DefinicionAnimacion* d = animacionActual;
    if (!d || !(d->flags & ANIM_HUMOTABACO) || d->marcas.empty()) {
        if (!e) return;
        // An emitter that has finished, or whose animator is not painted, goes at once. Otherwise
        // it is switched off and updated until a later call finds it finished.
        if (e->IsAcabado() || !pintado) {
            BorraEmisor(e);
            return;
        }
        e->Apaga();
        e->Update();
        return;
    }
    const double rad = double(angulo) * (6.283185307179586 / 4294967296.0);
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    float p[3];
    Huesos{*this, pos}.Indice(representacion ? representacion->nodoCabeza : -1, p);
    p[0] += 5.0f * c, p[1] += 5.0f * s;
    if (!e && (e = NuevoEmisor(this, escenario, p, angulo, 2, 5.0f, 20.0f))) {
        const float vel[3] = {0.5f * c, 0.5f * s, 0.5f};
        const size_t n = d->marcas.size();
        const char* marcas[2][2] = {{"INI_HUMO_1", "FIN_HUMO_1"}, {"INI_HUMO_2", "FIN_HUMO_2"}};
        for (uint32_t i = 0; i < 2; i++) {
            const int32_t ini = GetFrameMarcaActual(marcas[i][0]), fin = GetFrameMarcaActual(marcas[i][1]);
            // The first puff needs at least one mark in the animation and the second at least
            // three, and both ends of its pair must be found. With two marks only the first can be
            // set.
            if (n > (i == 0 ? 0u : 2u) && ini != -1 && fin != -1) e->SetParticula(i, HUMILLO, p, vel, ini, fin);
        }
    }
    if (!e) return;
    e->SetPosParticula(0, p[0], p[1], p[2]);
    e->SetPosParticula(1, p[0], p[1], p[2]);
    e->Update();
}

namespace {

// The surface through three points, normalised; false when they are in a line.
bool PlanoPorPuntos(const float (&p1)[3], const float (&p2)[3], const float (&p3)[3], GEPlanoParticula& out) {
    // The normal is the cross product of p2 - p1 and p3 - p2, so the order of the points decides
    // which way the surface faces. Points (0,0,0), (1,0,0) and (1,0,1) give the normal (0,-1,0).
    const float u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const float v[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Points in a line give length 0. Returning here avoids dividing by it and leaves "out"
    // untouched.
    if (!(l > 0.0f)) return false;
    const float d = -(n[0] * p1[0] + n[1] * p1[1] + n[2] * p1[2]);
    out.a = n[0] / l, out.b = n[1] / l, out.c = n[2] / l, out.d = d / l;
    out.flags = GEPlanoParticula::FLAG_REBOTA;
    out.restitucion = 0.2f;
    return true;
}

// Whether q lies to the left of the line from a to b.
bool ALaIzquierda(const float* a, const float* b, const float* q) {
    // This is the sign of a 2D cross product. For a (0,0), b (1,0) and q (0,1) it is 1, so q is on
    // the left; a point on the line itself is not.
    return (b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0]) > 0.0f;
}

} // namespace

void Animador::UpdateLlamas() {
    const double rad = double(angulo) * (6.283185307179586 / 4294967296.0);
    const float dir[2] = {float(std::cos(rad)), float(std::sin(rad))};
    // The jet follows the fixed graphic position when there is one. The body fire further down
    // uses the animator's own position.
    const Huesos huesos{*this, posGraficoFijada ? posGrafico : pos};
    if (chorro && objetoChorro) {
        float inicio[3];
        huesos.Indice(representacion ? representacion->nodoLanzallamas : -1, inicio);
        objetoChorro->posicion = objetoChorro->posicionVolumen = V(inicio);
        objetoChorro->angulo = angulo;
        chorro->SetPosicion(inicio[0], inicio[1], inicio[2]);
        chorro->SetVelocidad(Vec3{6.1f * dir[0], 6.1f * dir[1], 0.0f});
        chorro->descriptores[1].posicion = Vec3{inicio[0] + 4.1f * dir[0], inicio[1] + 4.1f * dir[1], inicio[2]};

        float largo = kLargoChorro;
        GEPlanoParticula corte;
        bool hayCorte = false;
        Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
        const float traza[2] = {kAlcanceChorro * dir[0], kAlcanceChorro * dir[1]};
        float hasta[3] = {inicio[0] + traza[0], inicio[1] + traza[1], inicio[2]}, punto[3] = {};
        PoligonoSuelo* bloqueo = nullptr;
        AristaPoligono* arista = nullptr;
        // A cut is sought only if the start stands on a polygon and the trace reports a block with
        // an edge or polygon. Otherwise the length stays at 120.
        if (s && s->FindPoligonoZ(inicio[0], inicio[1], inicio[2]) &&
            !s->TestTrayectoriaDetalle(inicio, hasta, punto, &bloqueo, &arista) && (arista || bloqueo)) {
            largo = std::hypot(punto[0] - inicio[0], punto[1] - inicio[1]);
            if (arista) {
                float p1[3] = {arista->v1->x, arista->v1->y, 0.0f}, p2[3] = {arista->v0->x, arista->v0->y, 0.0f};
                // The third point lies straight above or below the first, which makes the surface
                // upright. Its side is chosen so that the normal faces the jet's start: for p1
                // (0,0), p2 (1,0) and a start at (0,1) it goes below and the normal is (0,1,0).
                float p3[3] = {p1[0], p1[1], ALaIzquierda(p1, p2, inicio) ? -1.0f : 1.0f};
                hayCorte = PlanoPorPuntos(p1, p2, p3, corte);
            } else {
                AristaPoligono* e = nullptr;
                // From inside the blocking polygon the trace meets the edge where it leaves; from
                // outside it meets the edge where it enters.
                if (bloqueo->ContienePunto(inicio[0], inicio[1]))
                    bloqueo->FindAristaSalida(inicio[0], inicio[1], traza[0], traza[1], &e);
                else
                    bloqueo->FindAristaEntrada(inicio[0], inicio[1], traza[0], traza[1], &e);
                if (e) {
                    float p1[3] = {e->v0->x, e->v0->y, e->h0}, p2[3] = {e->v1->x, e->v1->y, e->h1};
                    float p3[3] = {p2[0] + traza[0], p2[1] + traza[1], 0.0f};
                    p3[2] = bloqueo->GetAlturaEn(p3[0], p3[1]);
                    if (ALaIzquierda(p1, p2, inicio)) p3[2] = -p3[2];
                    hayCorte = PlanoPorPuntos(p1, p2, p3, corte);
                }
            }
        }
        GEVolumenObjeto& v = objetoChorro->volumen;
        if (v.GetTipo() == GEVolumenObjeto::TIPO_POLIGONO && v.numVertices == 4) {
            // Moves the far end of the box to the block, so a hit 50 units away makes it 50 long.
            // With no block it goes back to 120.
            v.vertices[1].x = v.vertices[2].x = largo;
            v.SetAltura(10.0f);
        }
        // One surface is allocated and then reused from tick to tick. If the allocation fails the
        // jet goes on uncut.
        if (hayCorte && (corteChorro || (corteChorro = new (std::nothrow) GEPlanoParticula()))) {
            *corteChorro = corte;
            chorro->SetPlano(1, corteChorro);
        } else {
            // The jet lets go of the surface before it is deleted.
            chorro->SetPlano(0, nullptr);
            delete corteChorro;
            corteChorro = nullptr;
        }

        chorro->Avanza();
        // This is where a stopped jet is finally freed. Surface and part are unhooked and the
        // scene object removed before the jet and its surface are deleted.
        if (chorro->IsAcabado()) {
            chorro->SetPlano(0, nullptr);
            objetoChorro->SetObjeto(nullptr, 0);
            if (Escenario* r = RegistroEscenario(escenario); r && r->escena) r->escena->QuitaObjeto(objetoChorro);
            objetoChorro = nullptr;
            delete chorro;
            chorro = nullptr;
            delete corteChorro;
            corteChorro = nullptr;
        }
    }

    if (!fuego) return;
    const Huesos cuerpo{*this, pos};
    struct Punto {
        const char* hueso;
        float desplazamiento[3];
    };
    // The order gives the fire's channel numbers, and the count must match the 8 that SetFuego
    // passes to Init. The pelvis serves twice, 3 units to either side.
    const Punto puntos[8] = {
        {"Bip01 R Calf", {0.0f, 0.0f, 4.0f}},     {"Bip01 L Calf", {0.0f, 0.0f, 4.0f}},
        {"Bip01 Pelvis", {0.0f, 3.0f, 2.0f}},     {"Bip01 Pelvis", {0.0f, -3.0f, 2.0f}},
        {"Bip01 L UpperArm", {0.0f, 0.0f, 0.0f}}, {"Bip01 R UpperArm", {0.0f, 0.0f, 0.0f}},
        {"Bip01 R Forearm", {0.0f, 0.0f, 0.0f}},  {"Bip01 L Forearm", {0.0f, 0.0f, 0.0f}},
    };
    for (uint32_t i = 0; i < 8; i++) {
        float p[3];
        cuerpo.Nombre(puntos[i].hueso, p, puntos[i].desplazamiento);
        fuego->SetPosicionCanal(i, V(p));
    }
    fuego->Avanza();
    // After SetFuego(false) the fire burns down through these updates and is removed here.
    if (fuego->IsAcabado()) QuitaDeParte(objeto, kParteFuego, fuego);
}

// Turning off only stops the fire, and UpdateLlamas frees it later. Turning on again before then
// restarts the same effect.
void Animador::SetFuego(bool on) {
    if (!on) {
        if (fuego) fuego->Para();
        return;
    }
    if (fuego) {
        fuego->Arranca();
        return;
    }
    GEBitmap* imagenes[kImagenesLanzallamas];
    if (!ImagenesLanzallamas(1, imagenes)) return;
    auto* e = new (std::nothrow) GEEmisorChispas();
    if (!e) return;
    if (e->Init(imagenes, kImagenesLanzallamas, Vec3{0.0f, 0.0f, 3.0f}, 8)) {
        delete e;
        return;
    }
    e->Arranca();
    fuego = e;
    PonEnParte(objeto, kParteFuego, fuego);
}

void Animador::UpdateEfectos() {
    // Flames and blood come before the animation test, so they go on even when there is no current
    // animation.
    if (chorro || fuego) UpdateLlamas();
    if (sangrePermitida && sangre) UpdateSangre();
    const DefinicionAnimacion* d = animacionActual;
    if (!d) return;
    const uint32_t f = d->flags;
    // The second half of these tests keeps an effect updated after its flag has gone, so that its
    // function can end it.
    if ((f & (ANIM_BUBBLES | ANIM_BUBBLES_SUPERFICIE)) || burbujas || emisores[EMISOR_BURBUJAS]) UpdateBurbujas();
    if ((f & ANIM_SOPLETE) || emisores[EMISOR_SOPLETE]) UpdateSoplete();
    if ((f & (ANIM_CHAPOTEO | ANIM_CHAPOTEO_ORILLA | ANIM_CHAPOTEO_REMAR)) || emisores[EMISOR_NADO] ||
        emisores[EMISOR_ORILLA] || emisores[EMISOR_REMO])
        UpdateChapoteo();
    // With the flag set, smoke is updated only while the scenario is shown. Without it, the call
    // is needed just to finish an emitter that is left.
    if ((f & ANIM_HUMOTABACO) ? EscenarioMostrado(escenario) : emisores[EMISOR_HUMO] != nullptr) UpdateHumo();
}

// One path serves both saving and loading, so the order of the fields is the format. Each slot is
// a presence byte, followed for a live emitter by its making values and then its state. A result
// of 1 means failure.
int Animador::SerializaEmisores(int grabar, StreamGrabacion* s) {
    // An animator's emitters hold at most six records.
    constexpr uint32_t kMaxRegistros = 6;
    for (EmisorParticulas*& e : emisores) {
        uint8_t hay = e ? 1 : 0;
        s->SerializaUint8(grabar, hay);
        if (s->HayError()) return 1;
        if (!grabar && hay > 1) {
            s->MarcaError("an animator's emitter byte out of range");
            return 1;
        }
        // Loading empties each slot before filling it, so an emitter absent from the recording
        // does not survive.
        if (!grabar) BorraEmisor(e);
        if (!hay) continue;
        // The scenario is saved per emitter because the surface bubbles are in a different one
        // from the animator.
        int32_t esc = grabar ? e->GetEscenario() : 0;
        float p[3] = {};
        uint32_t ang = 0, n = 0;
        float radio = 0.0f, altura = 0.0f;
        if (grabar) {
            for (int k = 0; k < 3; k++) p[k] = e->pos[k];
            ang = e->angulo, n = e->GetNumParticulas(), radio = e->GetRadio(), altura = e->GetAltura();
        }
        s->SerializaInt32(grabar, esc);
        for (float& v : p) s->SerializaFloat(grabar, v);
        s->SerializaUint32(grabar, ang);
        s->SerializaUint32(grabar, n);
        s->SerializaFloat(grabar, radio);
        s->SerializaFloat(grabar, altura);
        if (s->HayError()) return 1;
        if (!grabar) {
            bool finitos = std::isfinite(radio) && std::isfinite(altura);
            for (float v : p) finitos = finitos && std::isfinite(v);
            // The values are checked before the emitter is made: 6 records pass, while 0 or 7 are
            // an error. The last test also makes the emitter and fills the slot.
            if (n < 1 || n > kMaxRegistros || !finitos || !(e = NuevoEmisor(this, esc, p, ang, n, radio, altura))) {
                s->MarcaError("an animator's emitter could not be made again");
                return 1;
            }
        }
        // The state comes last because loading needs an emitter that already has its records.
        if (e->SerializaEstado(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}
