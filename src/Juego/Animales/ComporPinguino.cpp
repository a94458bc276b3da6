// The penguin's behaviour.
#include "Juego/Animales/ComporPinguino.h"

#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"

#include <cmath>

namespace {

// Runs a penguin that stands or patrols, flees from threats it sees and from hits, calms down and
// then resumes its patrol or walks home. BuscaAmenaza and Mensaje only raise flags; Alarma turns
// them into a flight when the current state calls it. EntraEstado carries out what a state does on
// entry, while Update decides when to leave it. Movement, watching, animation and death are left
// to the components held in partes, which Update steps in a fixed order. indiceHuida is shared by
// PuntoHuida and Anda, so refused directions are not tried again at once.
constexpr int32_t kClaveGraznido = int32_t(uint32_t('P') << 24 | uint32_t('N') << 16 | uint32_t('G') << 8 | 'N');
constexpr uint32_t kMascaraVistaPinguino = 0x1000431Bu;

// Accepts null and answers false, so entries without an entity can be passed in directly.
bool AmenazaPinguino(const Bicho* b) {
    return b && !(b->flagsEstado & Bicho::kFueraDeAccion) && (b->flagsControl & ComporPinguino::kControlAmenaza);
}

} // namespace

// Offsets from the current heading, where 2^32 is a full circle: 180, 225, 135, 270, 90, 315 and
// 45 degrees. Straight back is tried first and then ever closer to the front; straight ahead is
// not in the list.
const uint32_t ComporPinguino::DireccionHuida[kNumDirecciones] = {0x80000000u, 0xA0000000u, 0x60000000u, 0xC0000000u,
                                                                  0x40000000u, 0xE0000000u, 0x20000000u};

// Frees the parts even when the behaviour is not active, a case in which Libera returns without
// doing anything.
ComporPinguino::~ComporPinguino() {
    partes.Libera();
    RefSegura::Reset(&amenaza);
}

void ComporPinguino::Libera() {
    if (!activo) return;
    partes.Libera();
    Compor::Libera();
}

void ComporPinguino::Limpia() {
    partes.Libera();
    estado = EPG_INICIO;
    flags = 0;
    indiceHuida = cuentaCalma = cuentaGraznido = 0;
    posAmenaza = posCasa = PosMundo();
    anguloCasa = 0;
    RefSegura::Reset(&amenaza);
}

int ComporPinguino::Init(NodoMsb* parametros) {
    Limpia();
    estado = 0;
    if (Compor::Init(parametros)) return 1;
    if (partes.CreaDesde(parametros, true)) return 1;
    PrecargaSonido(kClaveGraznido);
    estado = EPG_INICIO;
    return 0;
}

// A null owner passes through the base class and stops there. The place and angle at this moment
// become home, the goal of EPG_VUELVE, so the entity must already be positioned when it is
// attached.
int ComporPinguino::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    if (!dueno) return 0;
    if (partes.Ata(dueno)) return 1;
    dueno->flagsControl |= kControlPinguino;
    Animal::MarcaDueno(dueno, kTipoBicho);
    posCasa = Animal::PosDe(dueno);
    anguloCasa = dueno->angulo;
    if (partes.gestor) partes.gestor->SetParamsPatrulla(0, 10);
    return 0;
}

void ComporPinguino::QuitaBicho() {
    partes.Suelta();
    Compor::QuitaBicho();
}

// The links between the parts and the entity's type are set again here after a load, because
// Serializa does not restore them itself.
void ComporPinguino::PostCargaPartida() {
    partes.Enlaza();
    if (bicho) {
        bicho->tipo = kTipoBicho;
        bicho->datosTipo = nullptr;
    }
}

void ComporPinguino::PostInit() {
    // The bits are added, so whatever the mask already held is kept.
    if (bicho && bicho->vista) bicho->vista->mascara |= kMascaraVistaPinguino;
}

Bicho* ComporPinguino::GetAmenaza() const { return GetObjetivo<Bicho>(amenaza); }

// ---- threats and flight ----

void ComporPinguino::BuscaAmenaza() {
    Bicho* actual = GetAmenaza();
    Bicho* elegida = nullptr;
    const EntradaPercibida* entrada = nullptr;
    // While a hit waits to be handled, sight is ignored and the current threat is dropped.
    if (!(flags & FL_GOLPE) && bicho->vista) {
        for (const EntradaPercibida& e : bicho->vista->percibidos) {
            Bicho* b = e.GetBicho();
            if (!AmenazaPinguino(b)) continue;
            elegida = b;
            entrada = &e;
            // With no current threat the first one found is taken. Otherwise the search goes on
            // until the current one turns up, so it is preferred; if it is gone, the last one in
            // the list wins.
            if (!actual || b == actual) break;
        }
    }
    if (elegida == actual) return;
    flags &= ~FL_AMENAZA;
    if (elegida) {
        flags |= FL_AMENAZA;
        posAmenaza.x = entrada->pos[0], posAmenaza.y = entrada->pos[1], posAmenaza.z = entrada->pos[2];
        posAmenaza.poligono = entrada->poligono;
    }
    RefSegura::Set(&amenaza, elegida);
}

// Starts a flight if a flag is pending and returns whether it did. Each call uses up one flag, the
// hit before the sighting.
bool ComporPinguino::Alarma() {
    // No flight starts on a tick when this reports a hit; the flags stay raised for a later call.
    if (partes.muerte && partes.muerte->ConsumeEstado() == Muerte::kGolpeado) return false;
    if (flags & FL_GOLPE)
        flags &= ~FL_GOLPE;
    else if (flags & FL_AMENAZA)
        flags &= ~FL_AMENAZA;
    else
        return false;
    EntraEstado(EPG_HUYE);
    return true;
}

// Tries directions from indiceHuida on and returns the first point that is fully reachable or far
// enough away. A blocked way is cut short at the point of contact. The index is not reset, so the
// next call begins with the direction that worked.
PosMundo ComporPinguino::PuntoHuida() {
    Escenario* esc = g_Mundo ? g_Mundo->GetEscenario(bicho->escenario) : nullptr;
    const bool tresD = esc && esc->tipo == Escenario::TIPO_3D;
    const bool agua = Animal::EnAguaProfunda(bicho);
    bool ultimo = false;
    for (;;) {
        const uint32_t rumbo = bicho->angulo + DireccionHuida[indiceHuida];
        // Turns the 32-bit angle into radians: 0x80000000 is half of 2^32 and gives pi. The sum
        // above wraps past a full circle, as an angle should.
        const double a = double(rumbo) / 4294967296.0 * 6.283185307179586;
        PosMundo p;
        p.x = bicho->pos[0] + kDistanciaHuida * float(std::cos(a));
        p.y = bicho->pos[1] + kDistanciaHuida * float(std::sin(a));
        p.z = bicho->pos[2];
        bool entero = false;
        if (Sector* s = bicho->poligono ? bicho->poligono->GetSector() : nullptr) {
            const float hasta[3] = {p.x, p.y, p.z};
            ResultadoSegmento r;
            // In a 3D setting a clear line of sight is enough; elsewhere the segment must be
            // walkable. The 8 or 10 must agree with the value Anda gives GoToPos.
            entero = tresD ? s->TestLineaVision(bicho->pos, hasta, bicho->poligono, &r)
                           : s->TestSegmentoMovimiento(bicho->pos, hasta, bicho->poligono, agua ? 8 : 10, nullptr,
                                                       bicho, &r);
            p.poligono = r.poligono;
            if (!entero) p.x = r.punto[0], p.y = r.punto[1], p.z = r.punto[2];
        }
        const float dx = p.x - bicho->pos[0], dy = p.y - bicho->pos[1];
        const bool lejos = entero || dx * dx + dy * dy > kDistanciaMinima * kDistanciaMinima;
        if (lejos || ultimo) {
            if (tresD && p.poligono) {
                const float punto[3] = {p.x, p.y, p.z};
                const float z = esc->GetZSuperficie(p.poligono, punto) + 0.5f;
                // Only raises the point, never lowers it, so the target is at least 0.5 above the
                // surface.
                if (z > p.z) p.z = z;
            }
            return p;
        }
        if (++indiceHuida >= kNumDirecciones) {
            // Once the list is used up, direction 0 is accepted however short it is, which
            // guarantees that the loop ends: at most 8 tries when starting from 0.
            indiceHuida = 0;
            ultimo = true;
        }
    }
}

// ---- states ----

bool ComporPinguino::Andando() const {
    const int32_t e = partes.gestor ? partes.gestor->GetEstado() : GestorMovimiento::PARADO;
    return e == GestorMovimiento::EN_CURSO || e == GestorMovimiento::ESPERANDO;
}

// Makes up to four attempts; GoToPos returns 0 when it accepts. When fleeing, destino is ignored
// and each refusal moves on to another direction, with 6 wrapping to 0.
bool ComporPinguino::Anda(const PosMundo& destino, float velocidad, bool huyendo) {
    GestorMovimiento* g = partes.gestor.get();
    if (!g) return false;
    const bool agua = Animal::EnAguaProfunda(bicho);
    for (int intento = 0; intento < 4; intento++) {
        const PosMundo p = huyendo ? PuntoHuida() : destino;
        if (!g->GoToPos(p, velocidad, 0, Animal::PosturaLogica(bicho), 0, agua ? 8 : 10, agua ? 0x2000 : 0))
            return true;
        // A refused flight looks the next way next time.
        if (huyendo) indiceHuida = (indiceHuida + 1) % kNumDirecciones;
    }
    return false;
}

// The entry actions run before estado changes, and AvisaEstado is told last with both the new and
// the old state.
void ComporPinguino::EntraEstado(int32_t n) {
    GestorMovimiento* g = partes.gestor.get();
    Vigilador* v = partes.vigilador.get();
    auto quieto = [&] {
        if (v) {
            v->ActivaVista();
            v->Barrer();
        }
    };
    switch (n) {
        case EPG_QUIETO: quieto(); break;
        case EPG_PATRULLA:
            indiceHuida = 0;
            if (g) g->ReanudaPatrulla();
            quieto();
            break;
        case EPG_HUYE:
            // The countdown limits the squawk, so flights in quick succession do not repeat it.
            if (cuentaGraznido == 0) {
                AddRuidoYSonido(kClaveGraznido, bicho->pos, bicho->poligono, bicho, 0.75f);
                cuentaGraznido = kTicksGraznido;
            }
            if (v) v->Barrer();
            if (g) g->Stop();
            // The result is not needed: if no way was accepted, Andando is false on the next
            // Update and the penguin goes to EPG_CALMA.
            Anda(posCasa, 5.0f, true);
            break;
        case EPG_CALMA:
            indiceHuida = 0;
            if (g) {
                g->Stop();
                // Half a turn, to face back the way it came from.
                g->GirarA(bicho->angulo + 0x80000000u);
            }
            cuentaCalma = kTicksCalma;
            break;
        case EPG_VUELVE:
            // If the walk home cannot start, it watches from where it is, and the next Update
            // finds it not walking and makes it quiet.
            if (!Anda(posCasa, 2.5f, false)) quieto();
            break;
        default: break;
    }
    const int32_t anterior = estado;
    estado = n;
    Animal::AvisaEstado(bicho, n, anterior);
}

void ComporPinguino::Update() {
    if (!bicho) return;
    if (partes.Vivo()) {
        if (cuentaGraznido > 0) cuentaGraznido--;
        if (partes.vigilador) partes.vigilador->Update();
        // Must run before the switch, so that Alarma sees this tick's flags.
        BuscaAmenaza();
        switch (estado) {
            case EPG_INICIO:
                if (partes.gestor && partes.gestor->TienePatrulla()) {
                    // Remembered so that EPG_CALMA can choose between resuming the patrol and
                    // walking home.
                    flags |= FL_PATRULLA;
                    EntraEstado(EPG_PATRULLA);
                } else {
                    EntraEstado(EPG_QUIETO);
                }
                break;
            case EPG_QUIETO:
            case EPG_PATRULLA: Alarma(); break;
            // Alarma is not called while fleeing; a hit taken now stays flagged until EPG_CALMA.
            case EPG_HUYE:
                if (!Andando()) EntraEstado(EPG_CALMA);
                break;
            case EPG_CALMA:
                Alarma();
                if (cuentaCalma == 0) EntraEstado((flags & FL_PATRULLA) ? EPG_PATRULLA : EPG_VUELVE);
                break;
            case EPG_VUELVE:
                // Alarma comes first: if it has started a flight, the arrival test is skipped and
                // cannot replace the new state.
                if (!Alarma() && !Andando()) {
                    if (partes.gestor) partes.gestor->GirarA(anguloCasa);
                    EntraEstado(EPG_QUIETO);
                }
                break;
            default: break;
        }
        if (partes.gestor) partes.gestor->Update();
        if (partes.reproductor) partes.reproductor->Update();
    }
    // Outside the Vivo block, so the death component keeps being stepped when the penguin is no
    // longer alive.
    if (partes.muerte) partes.muerte->Update();
    if (cuentaCalma > 0) cuentaCalma--;
}

// Only records the hit: the damage goes to the death component and FL_GOLPE waits for Alarma.
// parametro is a pointer for this message kind, hence the check on evento before the cast.
void ComporPinguino::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho || evento != kMensajeImpacto) return;
    const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
    if (!m) return;
    if (partes.muerte) partes.muerte->RecibeImpacto(RegistroDeImpacto(*m));
    posAmenaza.x = m->pos[0], posAmenaza.y = m->pos[1], posAmenaza.z = m->pos[2];
    posAmenaza.poligono = m->poligono;
    flags |= FL_GOLPE;
}

// ---- save and load ----

int ComporPinguino::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos c{grabar, s, {'P', 'N', 'G', 'N'}};
    c.I32(estado);
    c.U32(flags);
    c.I32(indiceHuida);
    c.I32(cuentaCalma);
    // indiceHuida indexes DireccionHuida, so a loaded value must be within the table before
    // PuntoHuida can use it.
    if (!grabar && c.Sigue() &&
        (estado < EPG_INICIO || estado > EPG_VUELVE || indiceHuida < 0 || indiceHuida >= kNumDirecciones))
        c.Falla("penguin: state or flee index out of range");
    c.Pos(posAmenaza);
    c.Pos(posCasa);
    c.U32(anguloCasa);
    c.RefSegRef(amenaza);
    c.I32(cuentaGraznido);
    partes.Serializa(c, grabar, s);
    if (!c.Sigue()) {
        partes.Libera();
        Compor::Libera();
        return 1;
    }
    return 0;
}
