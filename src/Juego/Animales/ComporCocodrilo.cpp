// The crocodile's behaviour.
#include "Juego/Animales/ComporCocodrilo.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"

#include <cmath>

namespace {

// Drives a crocodile that patrols, hunts what it sees, flees from animals and goes to where a hit
// came from. Each Update lets Percibe pick a prey or an animal and perhaps change estado, then
// runs the movement, animation and watch parts, and finally steps the state machine on the state
// of the movement order. Acecha and Embiste both go through CierraSobre, which may give the prey
// up and put it in ignorados. Abandona and Reinicia lead back to patrol from the other states.
// Mensaje can replace the state between ticks.
const int32_t kCocodriloEnTierra = FindIdAnimacion("ATACAR_EN_TIERRA");
const int32_t kCocodriloNadando = FindIdAnimacion("ATACAR_NADANDO");
const int32_t kCocodriloBuceando = FindIdAnimacion("ATACAR_BUCEANDO");
constexpr uint32_t kMascaraVistaCocodrilo = 0x1000431Bu;
// Ten degrees in binary angle, where a full turn is 2^32: 4294967296 / 36 = 119304647.11.
constexpr double kDiezGradosCocodrilo = 119304647.11111112;

bool AguaCocodrilo(const PoligonoSuelo* p) {
    return p && (p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4);
}

// Squared distance, so it has to be compared with squared limits such as kAcechoLejano2 and
// kEmbestida2.
float Distancia2Cocodrilo(const Bicho* b, const PosMundo& p) {
    const float dx = p.x - b->pos[0], dy = p.y - b->pos[1], dz = p.z - b->pos[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Frees everything directly instead of going through Libera, which does nothing when the behaviour
// is not active.
ComporCocodrilo::~ComporCocodrilo() {
    partes.Libera();
    ignorados.Clear();
    objetivo.Clear();
    RefSegura::Reset(&animalHuida);
}

void ComporCocodrilo::Libera() {
    if (!activo) return;
    Compor::Libera();
    partes.Libera();
    Limpia();
}

void ComporCocodrilo::Limpia() {
    estado = ECC_GUARDIA;
    contador = -1;
    objetivo.Clear();
    RefSegura::Reset(&animalHuida);
    posPresa = posAnimal = posUltima = PosMundo();
    ignorados.PurgaYDesbloquea();
    ignorados.Clear();
}

// Libera returns early on an inactive behaviour, so the parts and fields are cleared again here in
// any case. The parts are created only if the base class starts well, and a nonzero result means
// failure.
int ComporCocodrilo::Init(NodoMsb* parametros) {
    Libera();
    partes.Libera();
    Limpia();
    int r = Compor::Init(parametros);
    if (!r)
        r = partes.Crea(parametros ? parametros->FindTag("GESTOR_MOVIMIENTO") : nullptr,
                        parametros ? parametros->FindTag("VIGILADOR") : nullptr, parametros, false);
    // Replaces the guard state left by Limpia. ECC_INICIO makes the first live tick start the
    // patrol, which ECC_GUARDIA would not do because it gives no orders.
    estado = ECC_INICIO;
    contador = 0;
    objetivo.Clear();
    RefSegura::Reset(&animalHuida);
    ignorados.Clear();
    return r;
}

int ComporCocodrilo::SetBicho(Bicho* dueno) {
    int r = Compor::SetBicho(dueno);
    if (!dueno) return r;
    if (!r) {
        r = partes.Ata(dueno);
        if (partes.gestor) partes.gestor->SetParamsPatrulla(0, 10);
    }
    // Added with OR so that whatever the owner's sight already looks for is kept.
    if (dueno->vista) dueno->vista->mascara |= kMascaraVistaCocodrilo;
    Animal::MarcaDueno(dueno, TPB_COCODRILO);
    return r;
}

void ComporCocodrilo::QuitaBicho() {
    partes.Suelta();
    Compor::QuitaBicho();
}

void ComporCocodrilo::PostCargaPartida() { partes.Enlaza(); }

// ---- helpers ----

int32_t ComporCocodrilo::TipoMovimiento() const { return Animal::EnAguaProfunda(bicho) ? 8 : 10; }

// Tests the same condition as TipoMovimiento, so movement type 8 goes with option 0x2000 and type
// 10 with 0. Both are read when an order is given; a crocodile that enters deep water on the way
// keeps the old values until its next order.
int32_t ComporCocodrilo::OpcionesCamino() const { return Animal::EnAguaProfunda(bicho) ? 0x2000 : 0; }

// Without a movement manager the order reads as PARADO, which leaves a stalk or a charge waiting
// but ends ECC_VA_A_PUNTO.
int32_t ComporCocodrilo::EstadoOrden() const {
    return partes.gestor ? partes.gestor->GetEstado() : int32_t(GestorMovimiento::PARADO);
}

// The state changes even when posUltima has no polygon and no order is given. Update then finds no
// order running and takes the crocodile back to patrol.
void ComporCocodrilo::VeAUltima() {
    if (partes.vigilador) partes.vigilador->ResetVista();
    if (partes.gestor) {
        partes.gestor->Stop();
        if (posUltima.poligono)
            partes.gestor->GoToPos(posUltima, kVelocidad, 1, 0, 0, TipoMovimiento(), OpcionesCamino());
    }
    estado = ECC_VA_A_PUNTO;
}

// Soldiers and patrols count even without a polygon; anyone else needs both a nonzero command
// index and a polygon.
bool ComporCocodrilo::EsPresa(const Bicho* b) {
    if (!b) return false;
    if (b->tipo == TPB_SOLDADO || b->tipo == TPB_PATRULLERO) return true;
    return GetIndiceComando(b) != 0 && b->poligono;
}

// ---- perception ----

void ComporCocodrilo::Percibe() {
    // Set when the current prey is among the things seen this tick, or when a new one is taken up.
    // If it stays false the prey is dropped below.
    bool vista = false;
    Bicho* animal = nullptr;
    PosMundo posVista;
    if (Vista* v = bicho->vista) {
        for (const EntradaPercibida& e : v->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b || b == bicho) continue;
            PosMundo p;
            p.x = e.pos[0], p.y = e.pos[1], p.z = e.pos[2];
            p.poligono = e.poligono;
            if (EsPresa(b) && !ignorados.Contiene(b)) {
                // With no prey yet, the first suitable one in the list is taken, whatever its
                // distance. posPresa is set at that moment only; later sightings of the same prey
                // refresh posUltima instead.
                if (!objetivo.HasBicho()) {
                    objetivo.SetBicho(b);
                    posPresa = p;
                    vista = true;
                } else if (b == objetivo.GetBicho()) {
                    vista = true;
                }
            }
            // Each animal overwrites the one before, so the last in the list is the one fled from.
            if (b->tipo == TPB_ANIMAL) {
                animal = b;
                posVista = p;
            }
        }
    }
    if (!vista) objetivo.Clear();
    // A bite under way is not broken off by anything seen, though the prey may still be cleared
    // above.
    if (estado != ECC_MUERDE) {
        // Fleeing comes before hunting and is ordered anew on each tick an animal is in sight,
        // with the heading worked out from its latest position.
        if (animal) {
            RefSegura::Set(&animalHuida, animal);
            posAnimal = posVista;
            Huye();
        } else if (objetivo.HasBicho() && estado == ECC_GUARDIA) {
            if (partes.vigilador) partes.vigilador->VigilarPos(posPresa, 73);
            // With both in water it charges at any distance. Otherwise a prey at 50 units gives
            // 2500 >= 1600 and is stalked, while one at 30 gives 900 and is charged.
            if (AguaCocodrilo(posPresa.poligono) && AguaCocodrilo(bicho->poligono))
                Embiste();
            else if (Distancia2Cocodrilo(bicho, posPresa) >= kAcechoLejano2)
                Acecha();
            else
                Embiste();
        } else if (!vista) {
            switch (estado) {
                // Fleeing and resting after it go on once the animal is out of sight.
                case ECC_GUARDIA:
                case ECC_VA_A_PUNTO:
                case ECC_HUYE:
                case ECC_DESCANSA: break;
                case ECC_ACECHA:
                case ECC_EMBISTE: VeAUltima(); break;
                // ECC_INICIO ends here when nothing is seen, so Abandona starts the patrol before
                // Update reaches its own start case.
                default: Abandona(); break;
            }
        }
    }
    // The prey is tested again because Huye, or a chase given up in CierraSobre, may have cleared
    // it since. posUltima is where VeAUltima goes once the prey is lost.
    if (vista && objetivo.HasBicho()) {
        objetivo.Update();
        posUltima = objetivo.GetPosDueno();
    }
}

// ---- actions ----

void ComporCocodrilo::Reinicia() {
    // Lighter than Limpia: the ignore list and the stored positions stay, so a prey given up as
    // unreachable is not taken up again at once.
    estado = ECC_GUARDIA;
    contador = -1;
    objetivo.Clear();
    RefSegura::Reset(&animalHuida);
}

void ComporCocodrilo::Abandona() {
    // A guarding crocodile is already on patrol, and restarting it would disturb its route.
    if (estado == ECC_GUARDIA) return;
    if (partes.gestor) {
        partes.gestor->Stop();
        partes.gestor->ReanudaPatrulla();
    }
    if (partes.vigilador) partes.vigilador->ResetVista();
    Reinicia();
}

void ComporCocodrilo::Acecha() { CierraSobre(ECC_ACECHA); }

void ComporCocodrilo::Embiste() { CierraSobre(ECC_EMBISTE); }

void ComporCocodrilo::CierraSobre(int32_t nuevo) {
    Bicho* presa = objetivo.GetBicho();
    if (!presa) return Abandona();
    GestorMovimiento* g = partes.gestor.get();
    if (g) g->Stop();
    // Set before any Abandona below, which returns at once in ECC_GUARDIA. Coming from guard, the
    // patrol stopped above would otherwise not be resumed.
    estado = nuevo;
    contador = -1;
    RefSegura::Reset(&animalHuida);
    const bool hondo = Animal::EnAguaProfunda(bicho);
    bool dejar = !g || g->GoToBicho(presa, kVelocidad, nuevo == ECC_EMBISTE ? 1 : 0, 0, 2, TipoMovimiento(),
                                    OpcionesCamino()) != 0;
    if (!dejar) {
        const float dx = presa->pos[0] - bicho->pos[0], dy = presa->pos[1] - bicho->pos[1],
                    dz = presa->pos[2] - bicho->pos[2];
        const float recta = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float ruta = g->GetDistanciaRuta();
        // Gives up only when the route is both long and a large detour. With 100 units in a
        // straight line, a route of 700 passes 600 and 400 and is refused; with 200, the same
        // route stays under 800 and is accepted.
        dejar = ruta > kRutaLarga && ruta > 4.0f * recta;
    }
    if (!dejar) return;
    // A prey refused from deep water is not ignored, so it can be tried again on a later tick from
    // another place.
    if (!hondo) ignorados.Add(presa);
    Abandona();
}

void ComporCocodrilo::Muerde() {
    Bicho* presa = objetivo.GetBicho();
    if (!presa) return Abandona();
    // The bite is dealt as the animation starts, not at its end. ECC_MUERDE then only waits for
    // the animation to finish.
    Animal::Muerde(bicho, presa, kPlantillaMordisco);
    const int32_t anim = bicho->tipoMotor == 5   ? kCocodriloNadando
                         : bicho->tipoMotor == 6 ? kCocodriloBuceando
                                                 : kCocodriloEnTierra;
    if (partes.reproductor) partes.reproductor->Start(anim);
    estado = ECC_MUERDE;
    contador = -1;
    RefSegura::Reset(&animalHuida);
}

void ComporCocodrilo::Huye() {
    Sector* s = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    if (!s) return;
    const int32_t tipo = TipoMovimiento();
    // Heading from the animal to the crocodile, that is straight away from it, in binary angle.
    double a = std::atan2(double(bicho->pos[1] - posAnimal.y), double(bicho->pos[0] - posAnimal.x)) * kRadianesABinario;
    for (int32_t i = 0; i < kIntentosHuida; i++) {
        // The steps add up, so the headings fan out on alternate sides: 0, +10, -10, +20, -20
        // degrees and so on up to +90 on the last try. If none is clear, state and orders stay as
        // they were.
        a += (i % 2 ? 1.0 : -1.0) * i * kDiezGradosCocodrilo;
        const double r = a / kRadianesABinario;
        const float punto[3] = {bicho->pos[0] + kDistanciaHuida * float(std::cos(r)),
                                bicho->pos[1] + kDistanciaHuida * float(std::sin(r)), bicho->pos[2]};
        ResultadoSegmento res;
        // A false result rejects the heading. On success res holds the polygon at the far end,
        // which the destination needs.
        if (!s->TestSegmentoMovimiento(bicho->pos, punto, bicho->poligono, tipo, nullptr, bicho, &res)) continue;
        PosMundo destino;
        destino.x = punto[0], destino.y = punto[1], destino.z = punto[2];
        destino.poligono = res.poligono;
        if (partes.gestor) {
            partes.gestor->Stop();
            partes.gestor->GoToPos(destino, kVelocidad, 1, 0, 0, tipo, OpcionesCamino());
        }
        estado = ECC_HUYE;
        contador = -1;
        objetivo.Clear();
        return;
    }
}

// ---- tick and messages ----

void ComporCocodrilo::Update() {
    if (!bicho) return;
    // Taken before Percibe so that the notice at the end covers changes made by perception as well
    // as by the state machine.
    const int32_t anterior = estado;
    // Cleared on every tick and set again only while a charge is running, so it drops by itself
    // when the charge ends or the crocodile dies.
    Animal::PonBitTipo(bicho, kBitAcechando, false);
    if (partes.muerte) partes.muerte->Update();
    if (!partes.Vivo()) return;
    // Runs before the manager's update, so an order given by perception is already worked on in
    // this tick.
    Percibe();
    Animal::PurgaIgnorados(ignorados);
    if (partes.gestor) partes.gestor->Update();
    if (partes.reproductor) partes.reproductor->Update();
    if (partes.vigilador) partes.vigilador->Update();
    GestorMovimiento* g = partes.gestor.get();
    const int32_t orden = EstadoOrden();
    switch (estado) {
        case ECC_INICIO:
            if (g) {
                g->Stop();
                g->ReanudaPatrulla();
            }
            if (partes.vigilador) partes.vigilador->ResetVista();
            Reinicia();
            break;
        case ECC_GUARDIA: break;
        case ECC_ACECHA:
            if (orden == GestorMovimiento::EN_CURSO) {
                // A prey first seen at 50 units is stalked by Percibe and can turn into a charge
                // here in the same tick, since 2500 is below 10000.
                if (Distancia2Cocodrilo(bicho, posPresa) < kEmbestida2) Embiste();
            } else if (orden == GestorMovimiento::HECHO) {
                Muerde();
            } else if (orden == GestorMovimiento::FALLIDO) {
                Abandona();
            }
            break;
        case ECC_EMBISTE:
            if (orden == GestorMovimiento::EN_CURSO) {
                Animal::PonBitTipo(bicho, kBitAcechando, true);
                if (Bicho* presa = objetivo.GetBicho())
                    presa->NotifyEvento(kEventoAcechado, reinterpret_cast<intptr_t>(bicho));
            } else if (orden == GestorMovimiento::HECHO) {
                Bicho* presa = objetivo.GetBicho();
                // Reaching the prey is not enough after a charge: it must also be facing it.
                // Otherwise the state stays and the crocodile turns towards it. A finished stalk
                // bites without this test.
                if (TestAnguloBicho(bicho, presa, 5.0f)) {
                    Muerde();
                } else if (presa && g) {
                    const PosMundo& p = objetivo.GetPosicion();
                    const float punto[3] = {p.x, p.y, p.z};
                    g->GirarHaciaPos(punto);
                }
            } else if (orden == GestorMovimiento::FALLIDO) {
                Abandona();
            }
            break;
        case ECC_MUERDE:
            // Lasts as long as the animation plays; with no player it ends on the next tick. From
            // guard, Percibe may then take up the same prey again.
            if (!partes.reproductor || partes.reproductor->GetEstado() != ReproductorAnim::REPRODUCIENDO) {
                if (partes.reproductor) partes.reproductor->Stop();
                Abandona();
            }
            break;
        case ECC_HUYE:
            if (orden == GestorMovimiento::HECHO || orden == GestorMovimiento::FALLIDO) {
                contador = 20;
                estado = ECC_DESCANSA;
                objetivo.Clear();
            }
            break;
        case ECC_DESCANSA:
            // Starting from 20, the counter goes below zero on the 21st tick of rest.
            if (--contador < 0) {
                if (g) {
                    g->Stop();
                    g->ReanudaPatrulla();
                }
                if (partes.vigilador) partes.vigilador->ResetVista();
                Reinicia();
            }
            break;
        case ECC_VA_A_PUNTO:
            // Arrival, failure and an order that was not given all end the same way, back on
            // patrol.
            if (orden != GestorMovimiento::EN_CURSO) {
                if (g) {
                    g->Stop();
                    g->ReanudaPatrulla();
                }
                if (partes.vigilador) partes.vigilador->ResetVista();
                Reinicia();
            }
            break;
        default:
            estado = ECC_GUARDIA;
            contador = 20;
            objetivo.Clear();
            RefSegura::Reset(&animalHuida);
            break;
    }
    Animal::AvisaEstado(bicho, estado, anterior);
}

void ComporCocodrilo::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho || evento != kMensajeImpacto) return;
    const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
    if (!m) return;
    if (partes.muerte) partes.muerte->RecibeImpacto(RegistroDeImpacto(*m));
    const int32_t anterior = estado;
    posUltima.x = m->pos[0], posUltima.y = m->pos[1], posUltima.z = m->pos[2];
    posUltima.poligono = m->poligono;
    // Replaces whatever state there was, so a hit also breaks off a bite or a flight.
    VeAUltima();
    // Sent from here because the next Update would read the new state as its starting one and see
    // no change.
    Animal::AvisaEstado(bicho, estado, anterior);
}

// ---- save and load ----

int ComporCocodrilo::Serializa(int grabar, StreamGrabacion* s) {
    // Saving and loading run through the same calls, so their order is the save layout. Returns 0
    // on success.
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            partes.Libera();
            Limpia();
        }))
        return resultado;
    PasadaCampos c{grabar, s, {'C', 'O', 'C', 'O'}};
    c.I32(estado);
    c.I32(contador);
    // States 7 and 8 pass this test without having a case of their own; Update's default then puts
    // the crocodile on guard.
    if (!grabar && c.Sigue() && (estado < ECC_INICIO || estado > ECC_VA_A_PUNTO))
        c.Falla("crocodile: state out of range");
    // The target: its entity and position, the handling point's block (never used), its kind.
    c.RefSegRef(objetivo.bicho);
    c.Pos(objetivo.posicion);
    c.RefDuenoVacia();
    c.Pos(objetivo.posPunto);
    c.Pos(objetivo.posDueno);
    c.U8(objetivo.tipo);
    c.RefSegRef(animalHuida);
    c.Pos(posPresa);
    c.Pos(posAnimal);
    c.Pos(posUltima);
    // The target record kept for its layout: entity, two positions, a word.
    c.RefVacia();
    c.PosVacia();
    c.PosVacia();
    c.I32s(1);
    Animal::SerializaIgnorados(c, ignorados, "crocodile: ignore list out of range");
    partes.Serializa(c, grabar, s);
    // A failed pass leaves no half-read parts behind: they are freed along with the base class.
    if (!c.Sigue()) {
        partes.Libera();
        Compor::Libera();
        return 1;
    }
    return 0;
}
