// The player unit's costumes: putting one on and taking it off, losing it, its wear and the blink
// of the costume's look.
#include "Juego/Comando/ComporUsuario.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <cstdio>

namespace {

// Both are indexes as IndiceTraje gives them. PonTraje and QuitaTraje compare with kIndiceEspia
// and must agree, since each branch undoes what the other set.
constexpr int32_t kIndiceEspia = 5;
constexpr int32_t kIndiceVestida = 7;
// These two are bits of the character's flagsEstado, while the kUnidad constants below are bits of
// flagsUnidad in the behaviour.
constexpr uint32_t kDisfrazado = 0x400000;
constexpr uint32_t kOculto = 0x2000;
constexpr uint32_t kUnidadBuzo = 0x20, kUnidadUniforme = 0x4, kUnidadVestido = 0x40, kUnidadNieve = 0x80;
// The value is 0x100 | 0x40 | 0x20, so it shares bits with kUnidadBuzo and kUnidadVestido: an &
// test is true when any one of the three is set, and clearing it clears them all.
constexpr uint32_t kUnidadNieveAliado = 0x160;
// The looks tried when the character's model lacks the costume's.
constexpr int32_t kAspectoSustituto = 12, kAspectoUltimo = 14;

// Gives null for no entity, for another entity type and for data of another class, so callers need
// a single test.
DatosTraje* Datos(Bicho* traje) {
    if (!traje || traje->tipo != TPB_TRAJEGENERICO) return nullptr;
    return dynamic_cast<DatosTraje*>(traje->datosTipo);
}

int32_t IndiceTraje(const Bicho* b) { return b ? GetIndiceComandoToken(b->GetNombreToken()) : 0; }

// The dummy has its own animator, so a look has to be changed on both or the two would differ.
void QuitaAspecto(Bicho* b) {
    if (b->animador) b->animador->QuitaAspecto();
    if (b->dummy && b->dummy->animador) b->dummy->animador->QuitaAspecto();
}

// Look 0 means the costume has none and leaves the animators alone. Otherwise each animator
// chooses for itself: the look asked for, else 12, else 14, which is applied without asking
// whether the model has it.
void PonAspecto(Bicho* b, int32_t aspecto) {
    if (aspecto == 0) return;
    auto elige = [aspecto](const Animador* a) {
        return a->HasAspecto(aspecto) ? aspecto : a->HasAspecto(kAspectoSustituto) ? kAspectoSustituto : kAspectoUltimo;
    };
    if (b->animador) b->animador->FijaAspecto(elige(b->animador));
    if (b->dummy && b->dummy->animador) b->dummy->animador->FijaAspecto(elige(b->dummy->animador));
}

// The dummy's percepcion mirrors the bit, so both words have to change together.
void MarcaVisibilidad(Bicho* b, uint32_t bit, bool on) {
    if (on) {
        b->flagsVisibilidad |= bit;
        if (b->dummy) b->dummy->percepcion |= bit;
    } else {
        b->flagsVisibilidad &= ~bit;
        if (b->dummy) b->dummy->percepcion &= ~bit;
    }
}

// Bit 0x4 of the character or of the vehicle it sits in.
bool Descubierto(const Bicho* b) {
    // A container of any type but 23 or 24 is ignored, and then the character's own bit decides
    // alone.
    const Bicho* v = b->contenedor;
    const Bicho* vehiculo = v && (v->tipo == 23 || v->tipo == 24) ? v : nullptr;
    return (b->flagsEstado & 0x4) || (vehiculo && (vehiculo->flagsEstado & 0x4));
}

} // namespace

// Sets the marks of the costume's type first and changes the look last. The allied snow costume
// never becomes trajeActual: it lives in flagsUnidad and animTraje, so an ordinary costume can be
// worn over it and QuitaTraje can bring its look back.
void ComporUsuario::PonTraje(Bicho* traje) {
    DatosTraje* d = Datos(traje);
    if (!bicho || !d || d->Tipo() < TRAJE_NIEVE || d->Tipo() > TRAJE_NIEVE_ALIADO) return;
    const int32_t tipo = d->Tipo();
    switch (tipo) {
        case TRAJE_NIEVE: bicho->flagsEstado |= kDisfrazado; break;
        case TRAJE_BUZO: flagsUnidad |= kUnidadBuzo; break;
        case TRAJE_PRESO: zonaTraje = d->Zona(); break;
        case TRAJE_VESTIDO:
            flagsUnidad |= kUnidadVestido;
            ClearDetectable();
            MarcaVisibilidad(bicho, 0x200, true);
            bicho->flagsEstado |= kOculto;
            break;
        case TRAJE_UNIFORME:
            flagsUnidad |= kUnidadUniforme;
            if (IndiceTraje(bicho) == kIndiceEspia) {
                bicho->SetBando(BANDO_ALEMAN);
                ClearDetectable();
                bicho->flagsEstado |= kOculto;
                bicho->rango = d->Rango();
            } else {
                bicho->flagsEstado |= kDisfrazado;
            }
            break;
        case TRAJE_NIEVE_ALIADO:
            // The worn costume goes first because taking it off may clear 0x20 or 0x40, which
            // belong to the allied bits set on the next line.
            if (trajeActual) QuitaTraje();
            flagsUnidad |= kUnidadNieveAliado;
            animTraje = d->Aspecto();
            break;
        default: break;
    }
    // A blink still running would strip the new look at its next step.
    ParaParpadeo();
    if (tipo != TRAJE_NIEVE_ALIADO) {
        trajeActual = traje;
        d->SetPuesto(true);
    }
    if (d->EsDeNieve()) flagsUnidad |= kUnidadNieve;
    QuitaAspecto(bicho);
    // QuitaTraje leaves this value alone, so the blink that follows a loss can still show the look
    // of the costume just lost.
    parpadeoAnim = d->Aspecto();
    PonAspecto(bicho, parpadeoAnim);
}

// The worn costume decides what is undone. With none worn, the allied snow bits select that
// costume instead, so taking off both needs two calls. With neither, nothing but the pointer is
// cleared.
void ComporUsuario::QuitaTraje() {
    if (!bicho) return;
    DatosTraje* d = Datos(trajeActual);
    int32_t tipo = d ? d->Tipo() : -1;
    if (!d && (flagsUnidad & kUnidadNieveAliado)) tipo = TRAJE_NIEVE_ALIADO;
    if (tipo < 0) {
        trajeActual = nullptr;
        return;
    }
    const bool perro = IndiceTraje(bicho) == kIndicePerro;
    switch (tipo) {
        case TRAJE_NIEVE:
            bicho->flagsEstado &= ~kDisfrazado;
            bicho->rango = 0;
            break;
        case TRAJE_BUZO: flagsUnidad &= ~kUnidadBuzo; break;
        case TRAJE_PRESO:
            zonaTraje = -1;
            SetDetectable();
            break;
        case TRAJE_VESTIDO:
            flagsUnidad &= ~kUnidadVestido;
            // The character with index kIndicePerro is not made detectable again here, so the
            // ClearDetectable done when the dress was put on stays in force.
            if (!perro) SetDetectable();
            MarcaVisibilidad(bicho, 0x200, false);
            bicho->flagsEstado &= ~kOculto;
            break;
        case TRAJE_UNIFORME:
            flagsUnidad &= ~kUnidadUniforme;
            if (IndiceTraje(bicho) == kIndiceEspia) {
                bicho->SetBando(BANDO_ALIADO);
                SetDetectable();
                bicho->flagsEstado &= ~kOculto;
            } else {
                bicho->flagsEstado &= ~kDisfrazado;
            }
            // The rank was the uniform's.
            bicho->rango = 0;
            break;
        case TRAJE_NIEVE_ALIADO: flagsUnidad &= ~kUnidadNieveAliado; break;
        default: break;
    }
    ParaParpadeo();
    if (d && d->EsDeNieve()) flagsUnidad &= ~kUnidadNieve;
    // The look is stripped after the switch has cleared the costume's own bits. What is left of
    // the allied bits then tells whether that costume is still underneath and its look must
    // return.
    QuitaAspecto(bicho);
    if (flagsUnidad & kUnidadNieveAliado) PonAspecto(bicho, animTraje);
    if (d) d->SetPuesto(false);
    trajeActual = nullptr;
}

void ComporUsuario::SetTraje(Bicho* traje) {
    if (traje)
        PonTraje(traje);
    else
        QuitaTraje();
}

// Takes the costume off when the character's state gives it away. The diving suit is exempt from
// all of it, and either of the counters A and B is enough to lose any other costume.
void ComporUsuario::UpdateTraje() {
    DatosTraje* d = Datos(trajeActual);
    if (!bicho || !d || d->Tipo() == TRAJE_BUZO) return;
    const ContadoresBicho* c = bicho->contadores;
    if (c && (c->HasA() || c->HasB())) {
        // The order matters here and below: QuitaTraje stops any blink, so one started before it
        // would end at once.
        QuitaTraje();
        IniciaParpadeo();
        return;
    }
    const bool apunta = (estadoInterfaz.p.flagsSituacion & 0x20000000u) != 0;
    const bool descubierto = Descubierto(bicho);
    const bool espia = IndiceTraje(bicho) == kIndiceEspia;
    if (d->Tipo() == TRAJE_UNIFORME) {
        if (apunta) {
            if (descubierto) {
                QuitaTraje();
                IniciaParpadeo();
            }
        } else if (!espia) {
            // Set anew on every call without aiming, so a disguise bit cleared in the meantime
            // comes back while the uniform is still worn.
            bicho->flagsEstado |= kDisfrazado;
        }
    } else if (d->Tipo() == TRAJE_VESTIDO && IndiceTraje(bicho) == kIndiceVestida && apunta && descubierto) {
        QuitaTraje();
        IniciaParpadeo();
    }
}

// Code 88 goes to the current action whatever is worn, then removes a dress or uniform without
// further conditions. Any other code needs a worn costume, bit 0x4 on the character or its
// vehicle, and visibility bit 0x100 or 0x200; the dress itself sets 0x200.
void ComporUsuario::DescubreTraje(int32_t codigo, intptr_t parametro) {
    if (!bicho) return;
    if (codigo == 88) {
        if (accionActual) accionActual->OnMensaje(codigo, parametro);
        // Read after the action has had the message, so a costume changed by its handling is seen
        // as it is now.
        DatosTraje* d = Datos(trajeActual);
        if (!d || (d->Tipo() != TRAJE_VESTIDO && d->Tipo() != TRAJE_UNIFORME)) return;
    } else if (!trajeActual || !Descubierto(bicho) || !(bicho->flagsVisibilidad & (0x100 | 0x200))) {
        return;
    }
    QuitaTraje();
    IniciaParpadeo();
}

// Only the snow costume and the uniform wear out, and nothing is spent while a player is
// invulnerable, for the character with index kIndiceEspia, or in a network game with state bit
// 0x2000000 set.
void ComporUsuario::UpdateDesgasteTraje() {
    Bicho* traje = trajeActual;
    DatosTraje* d = Datos(traje);
    if (!bicho || !d || (d->Tipo() != TRAJE_NIEVE && d->Tipo() != TRAJE_UNIFORME)) return;
    const EstadoPartida& partida = GetEstadoPartida();
    if (partida.invulnerable || partida.invulnerableProtas || IndiceTraje(bicho) == kIndiceEspia) return;
    if (partida.red && (bicho->flagsEstado & 0x2000000)) return;
    if (!d->Gasta()) return;
    // QuitaTraje still needs the costume's data and sets trajeActual to null, hence the local
    // pointer. The entity leaves the inventory next and is queued for deletion last.
    QuitaTraje();
    bicho->RemoveContenido(traje);
    if (g_Mundo) g_Mundo->AddBichoABorrar(traje);
}

// Each step lasts four calls; an odd number of steps left shows the costume's look and an even one
// the plain model. From 3 left: 2 is plain, 1 shows the costume, 0 ends the blink on the plain
// model or on the allied snow look.
void ComporUsuario::UpdateParpadeo() {
    if (!parpadeoActivo || !bicho) return;
    if (--parpadeoTicks > 0) return;
    parpadeoPasos--;
    QuitaAspecto(bicho);
    if (parpadeoPasos > 0) {
        parpadeoTicks = 4;
        if (parpadeoPasos & 1) PonAspecto(bicho, parpadeoAnim);
        return;
    }
    ParaParpadeo();
    if (flagsUnidad & kUnidadNieveAliado) PonAspecto(bicho, animTraje);
}

// Writes one line for each known bit, so 0x24 gives FL_DISFRAZADO and FL_DE_BUZO. A short buffer
// cuts the text, which still ends in a zero.
void ComporUsuario::GetTextoEstado(uint32_t flags, char* texto, int32_t tamano) {
    if (!texto || tamano <= 0) return;
    std::snprintf(texto, size_t(tamano), "%s%s%s%s%s", (flags & 0x2) ? "FL_ENCARCELADO\n" : "",
                  (flags & 0x4) ? "FL_DISFRAZADO\n" : "", (flags & 0x10) ? "FL_APUNTANDO_POR_VENTANA\n" : "",
                  (flags & 0x20) ? "FL_DE_BUZO\n" : "", (flags & 0x40) ? "FL_VESTIDORAVEVUR\n" : "");
}
