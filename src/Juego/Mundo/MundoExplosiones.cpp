// The world's explosions: adding them with the grenade's reach by difficulty, and the pass that
// grows them and hits the characters, dummies, windows and doors they reach.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/ParametrosGlobales.h"

#include <cmath>
#include <new>

namespace {

// Creates explosions, grows them each tick and passes their hits to whatever they reach. Each
// blast carries its own list of those already hit, so the passes over characters, dummies,
// windows, sector lists and doors can meet the same target and still send one message. Characters
// and doors need a circle test and a clear sight line, while windows and sector lists go by
// distance and height alone. A blast added while the main list is being walked waits in a second
// list until the walk ends.
constexpr int32_t kEventoImpacto = 5;
constexpr int32_t kPlantillaExplosion = 8;

// A named numeric parameter, its index kept between calls (looked up again when the table changed).
bool ParametroNumerico(const char* nombre, int32_t& indice, float& valor) {
    if (!g_ParametrosGlobales) return false;
    const ParametroNombrado* p = g_ParametrosGlobales->GetParametro(indice);
    if (!p || p->nombre != nombre) {
        indice = g_ParametrosGlobales->FindParametro(nombre);
        p = g_ParametrosGlobales->GetParametro(indice);
    }
    if (!p || (p->tipo != PARAM_FLOAT && p->tipo != PARAM_INT)) {
        g_ParametrosGlobales->AvisaAusente(nombre, "the grenade's own reach");
        return false;
    }
    // Whole-number parameters are accepted too and converted; a parameter of another type counts
    // as absent.
    valor = p->tipo == PARAM_FLOAT ? p->valorFloat : float(p->valorInt);
    return true;
}

// The grenade's reach by difficulty; a shorter reach lasts proportionally fewer ticks. Without
// the parameters the table's row stands.
void RadioGranada(float& radioMaximo, int32_t& duracion) {
    static int32_t indices[3] = {-1, -1, -1};
    static const char* const nombres[3] = {"RADIO_GRANADA_MODO_FACIL", "RADIO_GRANADA_MODO_NORMAL",
                                           "RADIO_GRANADA_MODO_DIFICIL"};
    const int32_t dificultad = GetEstadoPartida().dificultad;
    if (dificultad < 0 || dificultad > 2) return;
    float dificil = 0, radio = 0;
    // The hard reach is read first at every level because it is the base of the proportion. If
    // either value is missing, both radius and duration keep the table's numbers.
    if (!ParametroNumerico(nombres[2], indices[2], dificil)) return;
    if (!ParametroNumerico(nombres[dificultad], indices[dificultad], radio)) return;
    if (dificultad == 2) {
        radioMaximo = dificil;
        return;
    }
    if (!(dificil > 0)) return;
    radioMaximo = radio;
    // With a hard reach of 200, a reach of 100 and 20 ticks, the blast lasts 20 * 100 / 200 = 10
    // ticks. On hard the duration is left alone. A result that does not fit an int32 keeps the old
    // duration, as converting it would be undefined.
    const double d = double(duracion) * radio / dificil;
    duracion = d >= 0 && d < 2147483647.0 ? int32_t(d) : duracion;
}

// Clear sight from 0.5 above the blast to the point, else from 25 above.
bool LineaExplosion(Sector* s, const Explosion& e, const float hasta[3]) {
    if (!s) return false;
    float desde[3] = {e.pos[0], e.pos[1], e.pos[2] + 0.5f};
    if (s->TestSegmentoAltura(desde, hasta, e.poligono)) return true;
    // The second try lets a blast reach over an obstacle that blocks only the low line: at height
    // 10, the lines start from 10.5 and then from 35.
    desde[2] = e.pos[2] + 25.0f;
    return s->TestSegmentoAltura(desde, hasta, e.poligono);
}

// Not yet hit, not its cause, within the radius and half the vertical reach of the centre.
bool AlAlcanceSinGolpear(const Explosion& e, Bicho* b) {
    if (!b || b == e.causante || e.golpeados.Contiene(b)) return false;
    const float media = e.alcanceVertical * 0.5f;
    // Both limits are exclusive: a blast at height 100 with vertical reach 40 takes positions
    // above 80 and below 120. The object's position is tested here, not its volume.
    if (!(b->pos[2] > e.pos[2] - media && b->pos[2] < e.pos[2] + media)) return false;
    const float dx = b->pos[0] - e.pos[0], dy = b->pos[1] - e.pos[1];
    return dx * dx + dy * dy < e.radio * e.radio;
}

// The hit message, once per explosion; a window's names no explosion kind.
void Golpea(Explosion& e, Bicho* c, bool conTipo = true) {
    if (e.golpeados.Contiene(c)) return;
    PlantillaOrden plantilla;
    if (conTipo)
        plantilla.SetConArg(kPlantillaExplosion, e.tipo);
    else
        plantilla.Set(kPlantillaExplosion);
    // Message and template live on this stack, so the receiver can use the pointers only during
    // the call.
    MensajeImpacto m;
    m.tirador = e.causante;
    m.plantilla = &plantilla;
    for (int i = 0; i < 3; i++) m.pos[i] = e.pos[i];
    m.poligono = e.poligono;
    c->NotifyEvento(kEventoImpacto, reinterpret_cast<intptr_t>(&m));
    e.golpeados.Add(c);
}

// The circle test, sight line, hit message and motor record shared by characters and doors.
void Alcanza(Mundo& mundo, Explosion& e, Bicho* c, bool preguntado) {
    // The volume must not be null; both callers check it first.
    if (!VolColision::IntersectaCirculo(e.pos, e.radio, c->volumen, c->pos, c->angulo)) return;
    float ojos[3];
    GetPosOjosBicho(ojos, c, 0.0f);
    ojos[2] += 0.5f;
    if (!LineaExplosion(mundo.GetSector(uint32_t(e.GetIndiceSector())), e, ojos)) return;
    // Only set for a character whose motor was found and asked, so the motor exists here. Doors
    // pass false.
    if (preguntado) c->motor->GuardaPortador();
    Golpea(e, c);
    // Runs on every tick the blast reaches the target, even when the hit message was already sent
    // on an earlier one.
    if (c->motor) c->motor->AddPuntoA(e);
}

} // namespace

int Mundo::AddExplosion(const float p[3], PoligonoSuelo* poligono, int32_t tipo, Bicho* causante) {
    // Radius and duration are copied from the table, so the grenade's adjustment touches this
    // blast alone.
    const TipoExplosion& t = GetTipoExplosion(tipo);
    auto* e = new (std::nothrow) Explosion;
    if (!e) return 1;
    float maximo = t.radioMaximo;
    int32_t duracion = t.duracion;
    if (tipo == kExplosionGranada) RadioGranada(maximo, duracion);
    e->Inicia(p, poligono, t.radioInicial, maximo, t.alcanceVertical, t.crecimiento, duracion, tipo, causante);
    // A hit message can set off another blast during the walk, when the main list takes no
    // additions; the waiting list receives it then.
    ListaEnlazada<Explosion*>& destino = explosiones.GetBloqueos() == 0 ? explosiones : explosionesNuevas;
    // Both lists walked: nothing can keep the blast.
    if (destino.GetBloqueos() != 0 || !destino.Add(e)) {
        delete e;
        return 1;
    }
    return 0;
}

void Mundo::ActualizaExplosiones() {
    {
        IteradorLista<Explosion*> it(explosiones);
        while (!it.IsFin()) {
            Explosion* e = it.Get();
            // Growth comes before the hits, so a blast that ends on this tick is removed without
            // hitting anything more.
            e->Crece();
            if (e->IsTerminada()) {
                delete e;
                it.BorraActual();
                continue;
            }
            ExplosionAfectaBichos(*e);
            ExplosionAfectaFarolas(*e);
            AvisaExplosionVentanas(*e);
            ExplosionAfectaListaSector(*e);
            ExplosionAfectaPuertas(*e);
            ExplosionAfectaDetectores(*e);
            if (gestoresMapa && gestoresMapa->paredesRompibles) gestoresMapa->paredesRompibles->OnExplosion(*e);
            it.Next();
        }
    }
    // Moved only after the block above has ended the iterator. These blasts grow and hit for the
    // first time on the next tick.
    while (Explosion* e = explosionesNuevas.GetPrimero()) {
        explosionesNuevas.PopPrimero();
        if (!explosiones.Add(e)) delete e;
    }
}

void Mundo::BorraExplosiones() {
    for (ListaEnlazada<Explosion*>* l : {&explosiones, &explosionesNuevas}) {
        while (Explosion* e = l->GetPrimero()) {
            l->PopPrimero();
            delete e;
        }
    }
}

void Mundo::ExplosionAfectaBichos(Explosion& e) {
    const int32_t sector = e.GetIndiceSector();
    ListaDiferida<Bicho*>& choc = categorias[3];
    choc.recorridos++;
    for (IteradorLista<Bicho*> it(choc.miembros); !it.IsFin(); it.Next()) {
        Bicho* c = it.Get();
        // Skips the causer's dummy as well as the causer.
        if (c == e.causante) continue;
        if (c->escenario == sector) ExplosionAfectaBicho(e, c);
        // The dummy's sector is checked apart from its character's, so a blast can reach a dummy
        // whose owner is in another scenario. When both are reached, the motor gets both records
        // but the message goes out once.
        const Dummy* d = c->dummy;
        if (d && (d->flags & Dummy::FL_DUMMY_ACTIVO) && d->poligono && d->poligono->GetSector() &&
            d->poligono->GetSector()->GetIndice() == sector)
            ExplosionAfectaDummy(e, c);
    }
    choc.recorridos--;
}

void Mundo::ExplosionAfectaBicho(Explosion& e, Bicho* c) {
    bool preguntado = false;
    if (c->motor && c->motor->tipoMotor == 0) {
        preguntado = true;
        // Only motors of type 0 are asked, and a true answer spares the character altogether.
        if (c->motor->Test171()) return;
    }
    if (c->fantasma || !c->volumen) return;
    Alcanza(*this, e, c, preguntado);
}

void Mundo::ExplosionAfectaDummy(Explosion& e, Bicho* c) {
    Dummy* d = c->dummy;
    float punto[3] = {d->pos[0], d->pos[1], d->pos[2]};
    if (d->volcolision) {
        if (!VolColision::IntersectaCirculo(e.pos, e.radio, d->volcolision, d->pos, d->angulo)) return;
        // The sight line aims just above the top of the volume: a base at 10 with height 8 gives
        // 18.5. Without a volume the position itself is used, giving 10.5, and a distance equal to
        // the radius still counts as reached.
        punto[2] += d->volcolision->GetAltura();
    } else if (std::hypot(d->pos[0] - e.pos[0], d->pos[1] - e.pos[1]) > e.radio) {
        return;
    }
    punto[2] += 0.5f;
    if (!LineaExplosion(GetSector(uint32_t(e.GetIndiceSector())), e, punto)) return;
    Golpea(e, c);
    if (c->motor) c->motor->AddPuntoB(e);
}

void Mundo::AvisaExplosionVentanas(Explosion& e) {
    Escenario* esc = GetEscenario(e.GetIndiceSector());
    if (!esc) return;
    for (IteradorLista<Bicho*> it(esc->ventanas); !it.IsFin(); it.Next()) {
        Bicho* v = it.Get();
        if (AlAlcanceSinGolpear(e, v)) Golpea(e, v, false);
    }
}

void Mundo::ExplosionAfectaListaSector(Explosion& e) {
    const int32_t sector = e.GetIndiceSector();
    // The negative test must come first, since -1 turned into size_t would be a huge index. A
    // sector may also have no list.
    if (sector < 0 || size_t(sector) >= listasSector.size() || !listasSector[size_t(sector)]) return;
    for (IteradorLista<Bicho*> it(*listasSector[size_t(sector)]); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (AlAlcanceSinGolpear(e, b)) Golpea(e, b);
    }
}

void Mundo::ExplosionAfectaPuertas(Explosion& e) {
    const int32_t sector = e.GetIndiceSector();
    Escenario* esc = GetEscenario(sector);
    if (!esc) return;
    for (IteradorLista<Bicho*> it(esc->puertas); !it.IsFin(); it.Next()) {
        Bicho* p = it.Get();
        // Doors without a volume are skipped because the circle test needs one.
        if (p == e.causante || p->escenario != sector || !p->volumen) continue;
        Alcanza(*this, e, p, false);
    }
}
