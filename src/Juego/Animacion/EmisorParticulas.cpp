// Particle emitters: kinds, records and the clock that creates, starts, stops and releases their
// engine effects.
#include "Juego/Animacion/EmisorParticulas.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <new>

namespace {

// Plays a fixed set of particle records inside one scene object. Init reserves a part for each
// record, SetParticula fills a record, and Update checks the records against a clock to create,
// move, stop and release their engine effects. A running effect is known both to its record and to
// the object's part of the same index; CreaEfectoParticula and LiberaEfecto keep the two in step.
// The clock is the owner's time when there is an owner, else a count of updates. Saved state can
// be loaded only into an emitter already set up with the same number of records.
enum Familia { CHAPOTEO, CHISPAS, LLAMA, BURBUJAS, HUMILLO_FINO };

struct TipoParticula {
    const char* nombre;
    Familia familia;
    uint32_t fuerza;
    int32_t subtipo; // splash sub-kind, or the bubbles' value
    bool quieto;     // bubbles only
};

// A record's kind is an index into this table and is saved as that number, so the rows must keep
// the order of the kind constants.
const TipoParticula kTipos[NUM_TIPOS_EMISOR_PARTICULAS] = {
    {"CHAPOTEO_NORMAL", CHAPOTEO, 35, 0, false},    {"CHAPOTEO_SUAVE", CHAPOTEO, 30, 1, false},
    {"CHAPOTEO_ESTELA", CHAPOTEO, 25, 2, false},    {"CHAPOTEO_ESTELA_EMBARCACION", CHAPOTEO, 60, 3, false},
    {"CHAPOTEO_DUCHA", CHAPOTEO, 55, 4, false},     {"CHISPA_NORMAL", CHISPAS, 10, 0, false},
    {"CHISPA_SMALL", CHISPAS, 7, 0, false},         {"LLAMA_SOPLETE", LLAMA, 10, 0, false},
    {"BUBBLES_SUPERFICIE", BURBUJAS, 25, 80, true}, {"BUBBLES_UNDERWATER", BURBUJAS, 30, 80, false},
    {"BUBBLES_ARPON", BURBUJAS, 50, 0, false},      {"HUMILLO", HUMILLO_FINO, 70, 0, false},
    {"HUMO_TREN", HUMILLO_FINO, 25, 0, false},      {"CHAPOTEO_ESTELA_EMBARCACION_GORDA", CHAPOTEO, 600, 5, false},
};

Escenario* GetRegistroEscenario(int32_t indice) {
    if (!g_Mundo || indice < 0 || indice >= g_Mundo->GetNumEscenarios()) return nullptr;
    return g_Mundo->GetEscenario(indice);
}

GEEscena* GetEscena(int32_t indice) {
    Escenario* e = GetRegistroEscenario(indice);
    return e ? e->escena.get() : nullptr;
}

// Kinds in this range keep one effect that is stopped and started again; the others have theirs
// thrown away and made anew around the start time.
bool IsPersistente(int32_t tipo) { return tipo >= CHAPOTEO_ESTELA && tipo <= CHAPOTEO_ESTELA_EMBARCACION_GORDA; }

Vec3 V(const float (&p)[3]) { return Vec3{p[0], p[1], p[2]}; }

} // namespace

int32_t GetTipoEmisorParticulas(const char* nombre) {
    if (nombre)
        for (int32_t i = 0; i < NUM_TIPOS_EMISOR_PARTICULAS; i++)
            if (IgualTextoSinCaso(nombre, kTipos[i].nombre)) return i;
    // A null or unknown name falls back to this kind instead of failing.
    return CHAPOTEO_ESTELA;
}

int EmisorParticulas::Init(int32_t esc, const float (&posicion)[3], uint32_t ang, uint32_t n, float radioVolumen,
                           float alturaVolumen, bool enLista2) {
    if (creado) Libera();
    numParticulas = n;
    acabado = 1;
    reloj = 0;
    particulas.reset();
    objeto = nullptr;
    dueno = nullptr;
    escenario = esc;
    for (int k = 0; k < 3; k++) pos[k] = posicion[k];
    angulo = ang;
    lista2 = enLista2;
    radio = radioVolumen;
    altura = alturaVolumen;
    GEEscena* e = GetEscena(esc);
    if (!e) return 1;
    objeto = e->CreaObjeto(lista2 ? 2 : 0);
    if (!objeto) return 1;
    particulas.reset(new (std::nothrow) ParticulaEmisor[n]);
    if (!particulas || objeto->SetNumObjetos(n)) {
        // The object is handed back here because creado is still 0, so a later Libera would return
        // without doing it.
        particulas.reset();
        e->QuitaObjeto(objeto);
        objeto = nullptr;
        return 1;
    }
    objeto->posicion = objeto->posicionVolumen = V(pos);
    objeto->angulo = angulo;
    // Without a positive radius and a height of at least 0, the new object's volume is left as it
    // is.
    if (radio > 0.0f && altura >= 0.0f) objeto->volumen.SetCilindro(radio, altura);
    creado = 1;
    return 0;
}

// Callers must have checked that the records exist and that i is in range. The record owns the
// effect; the part was only built around it.
void EmisorParticulas::LiberaEfecto(uint32_t i) {
    ParticulaEmisor& p = particulas[i];
    if (p.efecto) {
        p.efecto->Reinicia();
        // The part is taken out while its effect still exists, and the effect is deleted after
        // that.
        if (objeto) objeto->SetObjeto(nullptr, int(i));
        delete p.efecto;
        p.efecto = nullptr;
    } else if (objeto) {
        objeto->SetObjeto(nullptr, int(i));
    }
}

void EmisorParticulas::Libera() {
    if (!creado) return;
    if (objeto) {
        if (particulas)
            for (uint32_t i = 0; i < numParticulas; i++)
                if (particulas[i].activa) {
                    // Effects go first, while the object whose parts they occupy still exists; the
                    // records and then the object follow.
                    LiberaEfecto(i);
                    particulas[i].acabada = 1;
                }
        particulas.reset();
        if (GEEscena* e = GetEscena(escenario)) e->QuitaObjeto(objeto);
        objeto = nullptr;
    }
    creado = 0;
}

void EmisorParticulas::SetParticula(uint32_t i, int32_t tipo, const float (&posicion)[3], const float (&velocidad)[3],
                                    int32_t inicio, int32_t fin) {
    if (!particulas || i >= numParticulas) return;
    // Refilling a record that still shows an effect would leak it.
    if (particulas[i].efecto) LiberaEfecto(i);
    ParticulaEmisor& p = particulas[i];
    p.activa = 1;
    // These flags start from zero, so SetValorParticula must be called after this method to have
    // an effect.
    p.acabada = p.parada = p.quitarAlAcabar = 0;
    p.tipo = tipo;
    p.inicio = inicio;
    p.fin = fin;
    for (int k = 0; k < 3; k++) {
        p.pos[k] = posicion[k];
        p.vel[k] = velocidad[k];
    }
}

void EmisorParticulas::SetValorParticula(uint32_t i, uint8_t quitar) {
    if (objeto && particulas && i < numParticulas && particulas[i].activa) particulas[i].quitarAlAcabar = quitar;
}

// A running effect gets the new position at its next Avanza, so the change shows from the next
// Update on.
void EmisorParticulas::SetPosParticula(uint32_t i, float x, float y, float z) {
    if (!particulas || i >= numParticulas) return;
    float* p = particulas[i].pos;
    p[0] = x, p[1] = y, p[2] = z;
}

void EmisorParticulas::SetVelParticula(uint32_t i, float x, float y, float z) {
    if (!particulas || i >= numParticulas) return;
    float* v = particulas[i].vel;
    v[0] = x, v[1] = y, v[2] = z;
}

void EmisorParticulas::ApagaParticula(uint32_t i) {
    if (!particulas || !objeto || i >= numParticulas) return;
    // The flag matters even without an effect: it keeps Update from creating one, or from starting
    // a persistent one again.
    particulas[i].parada = 1;
    if (particulas[i].efecto) particulas[i].efecto->Para();
}

void EmisorParticulas::Apaga() {
    if (!particulas) return;
    for (uint32_t i = 0; i < numParticulas; i++)
        if (particulas[i].activa) ApagaParticula(i);
}

void EmisorParticulas::ReanudaParticula(uint32_t i) {
    if (!particulas || !objeto || i >= numParticulas) return;
    particulas[i].parada = 0;
    // Starts the effect at once, but a persistent record already past its end is stopped again by
    // the next Update.
    if (particulas[i].efecto) particulas[i].efecto->Arranca();
}

void EmisorParticulas::Reanuda() {
    if (!particulas) return;
    for (uint32_t i = 0; i < numParticulas; i++)
        if (particulas[i].activa) ReanudaParticula(i);
}

void EmisorParticulas::CreaEfectoParticula(uint32_t i) {
    ParticulaEmisor& p = particulas[i];
    // An existing effect is left alone, so whoever wants a new one must call LiberaEfecto first.
    // Callers must also make sure that objeto is not null.
    if (p.efecto || p.tipo < 0 || p.tipo >= NUM_TIPOS_EMISOR_PARTICULAS) return;
    const TipoParticula& t = kTipos[p.tipo];
    const Vec3 posicion = V(p.pos), velocidad = V(p.vel);
    GEObjetoMultiCanal* efecto = nullptr;
    int r = 1;
    switch (t.familia) {
        case CHAPOTEO:
            // The effect is noted even when its Init fails, so that the shared check after the
            // switch can delete it.
            if (auto* e = new (std::nothrow) GEEfectoTipo())
                r = e->Init(t.fuerza, posicion, velocidad, t.subtipo), efecto = e;
            break;
        case CHISPAS:
            if (auto* e = new (std::nothrow) GEEfectoCanalesB()) r = e->Init(t.fuerza, posicion, velocidad), efecto = e;
            break;
        case LLAMA:
            if (auto* e = new (std::nothrow) GEEfectoTrazo()) r = e->Init(t.fuerza, posicion, velocidad), efecto = e;
            break;
        case BURBUJAS:
            if (auto* e = new (std::nothrow) GEEfectoLuz()) {
                efecto = e;
                // Bubbles start with no velocity; the record's own reaches them with the first
                // Avanza.
                r = e->Init(t.fuerza, posicion, Vec3{}, t.subtipo, t.quieto);
                if (r == 0)
                    if (const Escenario* esc = GetRegistroEscenario(escenario)) {
                        const uint8_t* c = esc->colorBurbujas;
                        e->SetColores(c[0], c[1], c[2], c[3], c[4], c[5]);
                    }
            }
            break;
        case HUMILLO_FINO:
            if (auto* e = new (std::nothrow) GEEfectoDoble()) r = e->Init(t.fuerza, posicion, velocidad), efecto = e;
            break;
    }
    if (!efecto) return;
    if (r != 0) {
        delete efecto;
        return;
    }
    efecto->Arranca();
    auto* parte = new (std::nothrow) ParteEfecto(efecto);
    if (!parte) {
        delete efecto;
        return;
    }
    objeto->SetObjeto(parte, int(i));
    // Set last, so a failure above leaves the record without an effect and a later Update can try
    // again.
    p.efecto = efecto;
}

void EmisorParticulas::Avanza(ParticulaEmisor& p) {
    if (!p.efecto) return;
    // Refreshed at each step while there is an effect. A record still waiting for its first effect
    // keeps 0 and so holds the whole emitter unfinished.
    p.acabada = p.efecto->IsAcabado();
    if (p.acabada) return;
    p.efecto->SetPosicion(p.pos[0], p.pos[1], p.pos[2]);
    p.efecto->SetVelocidad(V(p.vel));
    p.efecto->Avanza();
}

void EmisorParticulas::Update() {
    bool todasAcabadas = true;
    if (!objeto || !particulas) {
        acabado = 1;
        return;
    }
    // The owner's time replaces the clock before any record is looked at, so a jump or loop in it
    // acts in this same step.
    if (dueno) reloj = int32_t(dueno->GetTiempo());
    objeto->posicion = objeto->posicionVolumen = V(pos);
    if (objeto->angulo != angulo) objeto->angulo = angulo;
    for (uint32_t i = 0; i < numParticulas; i++) {
        ParticulaEmisor& p = particulas[i];
        if (!p.activa) continue;
        if (IsPersistente(p.tipo)) {
            if (reloj >= p.inicio && !p.parada) {
                if (!p.efecto) CreaEfectoParticula(i);
                // With start 5 and end 20 the effect is started at clocks 5 to 20 and told to stop
                // from 21 on; an end of -1 means no end.
                if (p.efecto && (p.fin == -1 || reloj <= p.fin)) p.efecto->Arranca();
            }
            // Comes before the end check, which needs this step's value of acabada.
            Avanza(p);
            if (p.fin != -1 && reloj > p.fin) {
                if (p.quitarAlAcabar) {
                    p.parada = 1;
                    if (p.efecto) p.efecto->Para();
                    // A stopped effect may still have particles to play out, so the record is
                    // given up only once the effect reports that it has finished.
                    if (p.acabada) {
                        LiberaEfecto(i);
                        p.acabada = p.activa = 0;
                    }
                } else if (p.efecto) {
                    // The stopped effect is kept, so a clock that loops back between start and end
                    // sets it going again.
                    p.efecto->Para();
                }
            }
        } else {
            // A looping clock throws the old splash away just before the start and makes a new one.
            if ((p.fin != -1 && reloj > p.fin) || (reloj <= p.inicio && int64_t(reloj) + 4 >= p.inicio)) {
                // For a start of 10 the window covers clocks 6 to 10; the sum is made in 64 bits
                // so that it cannot overflow.
                LiberaEfecto(i);
                p.acabada = 1;
            }
            // When the clock equals the start, the effect released above is made again in this
            // same step.
            if (reloj >= p.inicio && !p.efecto && !p.parada) CreaEfectoParticula(i);
            Avanza(p);
            if (p.quitarAlAcabar && p.acabada) {
                LiberaEfecto(i);
                p.acabada = p.activa = 0;
            }
        }
        // A record given up in this step has acabada back at 0, so it delays the finished state
        // until the next update.
        if (!p.acabada) todasAcabadas = false;
    }
    acabado = todasAcabadas;
    // Counted after the records, so the first update runs at clock 0; the unsigned sum avoids
    // signed overflow.
    if (!dueno) reloj = int32_t(uint32_t(reloj) + 1u);
}

void EmisorParticulas::SetEscenario(int32_t n) {
    if (!objeto) return;
    GEEscena* actual = GetEscena(escenario);
    GEEscena* nueva = GetEscena(n);
    if (!actual || !nueva) return;
    if (actual->PasaObjetoAEscena(nueva, objeto)) return;
    // Changed only once the move has succeeded, because Libera uses this index to find the scene
    // that must give up the object.
    escenario = n;
}

bool EmisorParticulas::IsDibujado(int32_t contadorDibujo) const { return objeto && objeto->sello == contadorDibujo; }

ParticulaEmisor* EmisorParticulas::GetParticula(uint32_t i) const {
    return particulas && i < numParticulas ? &particulas[i] : nullptr;
}

GEVolumenObjeto* EmisorParticulas::GetVolumen() const { return objeto ? &objeto->volumen : nullptr; }

int EmisorParticulas::SerializaEstado(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, reloj);
    s->SerializaUint8(grabar, acabado);
    uint32_t n = particulas ? numParticulas : 0;
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return 1;
    // The records are not resized on loading, so a different count would make the loop run past
    // them or leave some unread.
    if (!grabar && (n != (particulas ? numParticulas : 0) || !objeto)) {
        s->MarcaError("particle emitter of another size");
        return 1;
    }
    for (uint32_t i = 0; i < n && !s->HayError(); i++) {
        ParticulaEmisor& p = particulas[i];
        s->SerializaUint8(grabar, p.activa);
        s->SerializaUint8(grabar, p.acabada);
        s->SerializaUint8(grabar, p.parada);
        s->SerializaUint8(grabar, p.quitarAlAcabar);
        s->SerializaInt32(grabar, p.tipo);
        s->SerializaInt32(grabar, p.inicio);
        s->SerializaInt32(grabar, p.fin);
        for (float& v : p.pos) s->SerializaFloat(grabar, v);
        for (float& v : p.vel) s->SerializaFloat(grabar, v);
        uint8_t hayEfecto = p.efecto ? 1 : 0;
        s->SerializaUint8(grabar, hayEfecto);
        if (s->HayError()) return 1;
        if (!grabar) {
            // Checked before the kind is used to make an effect; the position and velocity it also
            // needs have been read by now.
            if (p.tipo < 0 || p.tipo >= NUM_TIPOS_EMISOR_PARTICULAS || hayEfecto > 1) {
                s->MarcaError("particle record out of range");
                return 1;
            }
            // Needed because CreaEfectoParticula keeps an effect that is already there, even one
            // of another kind.
            if (p.efecto) LiberaEfecto(i);
            if (hayEfecto) CreaEfectoParticula(i);
            if (hayEfecto && !p.efecto) {
                s->MarcaError("a saved particle effect could not be made again");
                return 1;
            }
        }
        // The effect's own state follows its record in the stream, so on loading the effect has to
        // exist before this point to take it in.
        if (p.efecto && p.efecto->SerializaEstado(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}
