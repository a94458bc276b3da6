// The walrus's behaviour.
#include "Juego/Animales/ComporMorsa.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"

#include <cmath>

namespace {

// Packs the four letters into one integer with the first in the top byte, giving 0x4D4F5253. Init
// preloads the sound under this key and the bite in Update plays it, so both must use the same
// value.
constexpr int32_t kClaveMorsa = int32_t(uint32_t('M') << 24 | uint32_t('O') << 16 | uint32_t('R') << 8 | 'S');
constexpr uint32_t kMascaraVistaMorsa = 0x4000431Bu;

const int32_t kMorsaEnTierra = FindIdAnimacion("ATACAR_EN_TIERRA");
const int32_t kMorsaNadando = FindIdAnimacion("ATACAR_NADANDO");
const int32_t kMorsaBuceando = FindIdAnimacion("ATACAR_BUCEANDO");

} // namespace

ComporMorsa::~ComporMorsa() {
    partes.Libera();
    ignorados.Clear();
    RefSegura::Reset(&amenaza);
}

void ComporMorsa::Libera() {
    if (!activo) return;
    partes.Libera();
    ignorados.Clear();
    Compor::Libera();
}

// Init runs this before building anything, and a load hands it to AbreBloque. Setting the state to
// EMR_INICIO makes the next Update choose between patrol and rest again. The entry counter is left
// alone because only its changes within one EntraEstado call matter.
void ComporMorsa::Limpia() {
    partes.Libera();
    ignorados.PurgaYDesbloquea();
    ignorados.Clear();
    estado = EMR_INICIO;
    flags = 0;
    cuenta = 0;
    posAmenaza = posGolpe = posCasa = PosMundo();
    anguloCasa = 0;
    RefSegura::Reset(&amenaza);
}

int ComporMorsa::Init(NodoMsb* parametros) {
    Limpia();
    if (Compor::Init(parametros)) return 1;
    if (partes.CreaDesde(parametros, true)) return 1;
    PrecargaSonido(kClaveMorsa);
    estado = EMR_INICIO;
    return 0;
}

int ComporMorsa::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    if (!dueno) return 0;
    if (partes.Ata(dueno)) return 1;
    dueno->flagsControl |= kControlMorsa;
    Animal::MarcaDueno(dueno, kTipoBicho);
    // Home is wherever the owner stands, and the way it faces, at the moment of attachment.
    // EMR_VUELVE later walks back to this point and turns to this angle.
    posCasa = Animal::PosDe(dueno);
    anguloCasa = dueno->angulo;
    if (partes.gestor) partes.gestor->SetParamsPatrulla(0, 10);
    return 0;
}

void ComporMorsa::QuitaBicho() {
    partes.Suelta();
    Compor::QuitaBicho();
}

void ComporMorsa::PostCargaPartida() {
    partes.Enlaza();
    if (bicho) {
        bicho->tipo = kTipoBicho;
        bicho->datosTipo = nullptr;
    }
}

void ComporMorsa::PostInit() {
    if (bicho && bicho->vista) bicho->vista->mascara |= kMascaraVistaMorsa;
}

Bicho* ComporMorsa::GetAmenaza() const { return GetObjetivo<Bicho>(amenaza); }

// ---- threats ----

void ComporMorsa::EligeAmenaza() {
    // One pass over what was perceived, measuring to the position stored in each entry. The strict
    // comparison keeps the earlier of two equally distant candidates. Without sight or a candidate
    // the choice stays null, which drops the current threat below.
    Bicho* elegida = nullptr;
    PosMundo posElegida;
    float mejor = 0;
    if (Vista* v = bicho->vista) {
        const PosMundo propia = Animal::PosDe(bicho);
        for (const EntradaPercibida& e : v->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b || (b->flagsEstado & Bicho::kFueraDeAccion) || !(b->flagsControl & kControlAmenaza)) continue;
            if (ignorados.Contiene(b)) continue;
            PosMundo p;
            p.x = e.pos[0], p.y = e.pos[1], p.z = e.pos[2];
            p.poligono = e.poligono;
            const float d = Distancia2Posiciones(propia, p);
            if (!elegida || d < mejor) {
                elegida = b;
                mejor = d;
                posElegida = p;
            }
        }
    }
    // The new-threat flag rises only when the choice changes, so a threat seen for many ticks
    // raises it once. Losing the threat clears it, or Alarma could start a chase with no target.
    if (elegida != GetAmenaza()) {
        if (elegida)
            flags |= FL_NUEVA;
        else
            flags &= ~FL_NUEVA;
        RefSegura::Set(&amenaza, elegida);
    }
    // Skipped when nothing was chosen, so posAmenaza keeps the last seen position after the threat
    // is lost.
    if (elegida && (posElegida.x != posAmenaza.x || posElegida.y != posAmenaza.y || posElegida.z != posAmenaza.z ||
                    posElegida.poligono != posAmenaza.poligono)) {
        flags |= FL_MOVIDA;
        posAmenaza = posElegida;
    }
}

bool ComporMorsa::Alarma() {
    // Returning here leaves the pending flags set, so a later call can still act on them.
    if (partes.muerte && partes.muerte->ConsumeEstado() == Muerte::kGolpeado) return false;
    // A hit outranks a new threat. If both are pending, only the hit flag is consumed; the other
    // survives EMR_ENCARA_GOLPE and starts the chase from EMR_CALMA, provided the threat has not
    // been lost meanwhile.
    if (flags & FL_GOLPE) {
        flags &= ~FL_GOLPE;
        EntraEstado(EMR_ENCARA_GOLPE);
        return true;
    }
    if (flags & FL_NUEVA) {
        flags &= ~FL_NUEVA;
        EntraEstado(EMR_PERSIGUE);
        return true;
    }
    return false;
}

// ---- movement ----

bool ComporMorsa::Andando() const {
    // A missing movement manager counts as stopped. Waiting counts as walking, so callers do not
    // repeat an order that is merely held up.
    const int32_t e = partes.gestor ? partes.gestor->GetEstado() : GestorMovimiento::PARADO;
    return e == GestorMovimiento::EN_CURSO || e == GestorMovimiento::ESPERANDO;
}

int ComporMorsa::Camina(const PosMundo& p) {
    if (!partes.gestor) return 1;
    const bool agua = Animal::EnAguaProfunda(bicho);
    return partes.gestor->GoToPos(p, 2.5f, 0, Animal::PosturaLogica(bicho), 0, agua ? 8 : 10, agua ? 0x2000 : 0);
}

bool ComporMorsa::SigueAmenaza() {
    Bicho* a = GetAmenaza();
    bool largo = false;
    // The threat holds its own point: the walk approaches the entity.
    const bool agua = Animal::EnAguaProfunda(bicho);
    const bool rechazado =
        !a || !partes.gestor ||
        partes.gestor->GoToBicho(a, 2.5f, 0, Animal::PosturaLogica(bicho), 2, agua ? 8 : 10, agua ? 0x2000 : 0) != 0;
    // A route is too long only if it exceeds both kRutaLarga and four times the straight distance.
    // With 100 in a straight line, a route of 500 passes and one of 700 fails; with 200 in a
    // straight line, 700 passes because the limit is 800.
    if (!rechazado && a && partes.gestor) {
        const float dx = a->pos[0] - bicho->pos[0], dy = a->pos[1] - bicho->pos[1], dz = a->pos[2] - bicho->pos[2];
        const float recta = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float ruta = partes.gestor->GetDistanciaRuta();
        largo = ruta > kRutaLarga && ruta > 4.0f * recta;
    }
    if (!rechazado && !largo) return true;
    // Without this entry EligeAmenaza could pick the same unreachable threat on the next tick and
    // the chase would start over.
    if (a) ignorados.Add(a);
    return false;
}

void ComporMorsa::MiraAmenaza() {
    Bicho* a = GetAmenaza();
    if (!a || !bicho->vista) return;
    // The sight direction is relative to the body, hence the subtraction. Unsigned arithmetic
    // wraps, so a bearing of 10 units with the body at 30 gives 4294967276, which is the same as
    // minus 20.
    const double rumbo = std::atan2(double(a->pos[1] - bicho->pos[1]), double(a->pos[0] - bicho->pos[0]));
    const uint32_t angulo = uint32_t(int64_t(std::llround(rumbo * kRadianesABinario)));
    bicho->vista->SetDireccion(angulo - bicho->angulo);
}

bool ComporMorsa::AlAlcance() const {
    Bicho* a = GetAmenaza();
    return a && bicho->TestContacto(a);
}

// ---- states ----

void ComporMorsa::EntraEstado(int32_t n) {
    // Runs the entry actions first and stores the new state last, so during the switch "estado"
    // still holds the state being left. A case may enter another state itself, and the counter
    // reveals that afterwards.
    const int32_t marca = ++entradas;
    GestorMovimiento* g = partes.gestor.get();
    Vigilador* v = partes.vigilador.get();
    auto descansa = [&] {
        if (v) {
            v->ActivaVista();
            v->Barrer();
        }
    };
    switch (n) {
        case EMR_DESCANSA: descansa(); break;
        case EMR_PATRULLA:
            if (g) g->ReanudaPatrulla();
            descansa();
            break;
        case EMR_PERSIGUE:
            // Entering already orders the walk, so a flag left standing would make the next chase
            // step order it again.
            flags &= ~FL_NUEVA;
            if (estado == EMR_PATRULLA && g) g->Stop();
            if (v) v->ResetVista();
            MiraAmenaza();
            if (!SigueAmenaza()) EntraEstado(Reposo());
            break;
        case EMR_CALMA:
            if (v) v->Barrer();
            if (g) g->Stop();
            cuenta = kTicksCalma;
            break;
        case EMR_MUERDE: {
            const int32_t anim = bicho->tipoMotor == 5   ? kMorsaNadando
                                 : bicho->tipoMotor == 6 ? kMorsaBuceando
                                                         : kMorsaEnTierra;
            if (partes.reproductor) partes.reproductor->Start(anim);
            // This count times the bite and also spaces bites out: EMR_PERSIGUE will not bite
            // again until it reaches zero, even if the animation ended sooner.
            cuenta = kTicksMordisco;
            bicho->flagsControl |= kControlMordiendo;
            break;
        }
        case EMR_ENCARA_GOLPE:
            if (g) g->Stop();
            if (v) v->MirarPos(posGolpe, 73);
            break;
        case EMR_VUELVE:
            bicho->flagsControl &= ~kControlMordiendo;
            if (Camina(posCasa)) EntraEstado(Reposo());
            break;
        default: break;
    }
    // If the chase is refused with the counter at 7, the outer call holds 8 and the nested one
    // raises it to 9. The mismatch makes the outer call leave, so it cannot overwrite the resting
    // state just stored.
    if (marca != entradas) return;
    const int32_t anterior = estado;
    estado = n;
    Animal::AvisaEstado(bicho, n, anterior);
}

void ComporMorsa::Update() {
    if (!bicho) return;
    if (partes.Vivo()) {
        // Order matters from here: ignored characters are purged and sight updated before the
        // threat is chosen, and the state step then reads this tick's flags. Movement and
        // animation update last, so orders given in the step take effect in the same tick.
        Animal::PurgaIgnorados(ignorados);
        if (partes.vigilador) partes.vigilador->Update();
        EligeAmenaza();
        GestorMovimiento* g = partes.gestor.get();
        switch (estado) {
            case EMR_INICIO:
                if (g && g->TienePatrulla()) {
                    flags |= FL_PATRULLA;
                    EntraEstado(EMR_PATRULLA);
                } else {
                    EntraEstado(EMR_DESCANSA);
                }
                break;
            case EMR_DESCANSA:
            case EMR_PATRULLA: Alarma(); break;
            case EMR_PERSIGUE:
                // The hit is tested directly instead of through Alarma, because a new threat
                // during a chase needs only a new walk order, not a fresh entry into the state.
                if (flags & FL_GOLPE) {
                    flags &= ~FL_GOLPE;
                    EntraEstado(EMR_ENCARA_GOLPE);
                } else if (!GetAmenaza()) {
                    // With the threat gone, the walk already ordered is allowed to finish before
                    // calming down.
                    if (!Andando()) EntraEstado(EMR_CALMA);
                } else if (MiraAmenaza(), AlAlcance()) {
                    if (cuenta == 0) {
                        if (g) {
                            g->Stop();
                            const float punto[3] = {posAmenaza.x, posAmenaza.y, posAmenaza.z};
                            g->GirarHaciaPos(punto);
                        }
                        EntraEstado(EMR_MUERDE);
                        AddRuidoYSonido(kClaveMorsa, bicho->pos, bicho->poligono, bicho, 0.75f);
                    }
                } else {
                    // A new walk is ordered when the threat changed, when it moved, or when the
                    // last walk ended. One flag is consumed per tick, so if both are set the
                    // second causes another order on the next one.
                    bool otraVez = true;
                    if (flags & FL_NUEVA)
                        flags &= ~FL_NUEVA;
                    else if (flags & FL_MOVIDA)
                        flags &= ~FL_MOVIDA;
                    else
                        otraVez = !Andando();
                    if (otraVez && !SigueAmenaza()) EntraEstado(EMR_PATRULLA);
                }
                break;
            case EMR_CALMA:
                // Alarma goes first: when it acts the state has already changed, and the end of
                // the calm period must not replace it.
                if (!Alarma() && cuenta == 0) {
                    bicho->flagsControl &= ~kControlMordiendo;
                    EntraEstado((flags & FL_PATRULLA) ? EMR_PATRULLA : EMR_VUELVE);
                }
                break;
            case EMR_MUERDE:
                // The count is set to 40 on entry and drops at the end of each Update, that one
                // included, so it reads 25 on the fifteenth update afterwards. The bite lands then
                // only if the threat is still in contact.
                if (cuenta == kTickDentellada && AlAlcance()) Animal::Muerde(bicho, GetAmenaza(), kPlantillaMordisco);
                if (!partes.reproductor || partes.reproductor->GetEstado() != ReproductorAnim::REPRODUCIENDO) {
                    if (partes.reproductor) partes.reproductor->Stop();
                    if (GetAmenaza()) {
                        MiraAmenaza();
                        EntraEstado(EMR_PERSIGUE);
                    } else {
                        EntraEstado(EMR_CALMA);
                    }
                }
                break;
            case EMR_ENCARA_GOLPE:
                // A further hit enters the state again, so the walrus looks toward the newest
                // impact position.
                if (flags & FL_GOLPE) {
                    flags &= ~FL_GOLPE;
                    EntraEstado(EMR_ENCARA_GOLPE);
                } else if (!partes.vigilador || !partes.vigilador->IsOcupado()) {
                    EntraEstado(EMR_CALMA);
                }
                break;
            case EMR_VUELVE:
                if (!Alarma() && !Andando()) {
                    if (g) g->GirarA(anguloCasa);
                    EntraEstado(EMR_DESCANSA);
                }
                break;
            default: break;
        }
        if (g) g->Update();
        if (partes.reproductor) partes.reproductor->Update();
    }
    // Runs outside the Vivo() check, so the death component keeps advancing when the rest of the
    // behaviour has stopped.
    if (partes.muerte) partes.muerte->Update();
    if (cuenta > 0) cuenta--;
}

void ComporMorsa::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho || evento != kMensajeImpacto) return;
    const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
    if (!m) return;
    if (partes.muerte) partes.muerte->RecibeImpacto(RegistroDeImpacto(*m));
    posGolpe.x = m->pos[0], posGolpe.y = m->pos[1], posGolpe.z = m->pos[2];
    posGolpe.poligono = m->poligono;
    // The message only records the hit; the reaction waits for Update. EMR_MUERDE does not read
    // this flag, so a hit during a bite is answered after leaving that state.
    flags |= FL_GOLPE;
}

// ---- save and load ----

int ComporMorsa::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos c{grabar, s, {'M', 'O', 'R', 'S'}};
    // The same calls write and read, so their order is the saved layout; moving one would misread
    // existing saves.
    c.I32(estado);
    c.U32(flags);
    c.I32(cuenta);
    if (!grabar && c.Sigue() && (estado < EMR_INICIO || estado > EMR_VUELVE)) c.Falla("walrus: state out of range");
    c.Pos(posAmenaza);
    c.Pos(posGolpe);
    c.Pos(posCasa);
    c.U32(anguloCasa);
    c.RefSegRef(amenaza);
    Animal::SerializaIgnorados(c, ignorados, "walrus: ignore list out of range");
    partes.Serializa(c, grabar, s);
    // A failed pass releases the parts, the list and the base directly, without the active check
    // that Libera makes first.
    if (!c.Sigue()) {
        partes.Libera();
        ignorados.Clear();
        Compor::Libera();
        return 1;
    }
    return 0;
}
