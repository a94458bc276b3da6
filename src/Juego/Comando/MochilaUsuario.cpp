// The player unit's backpack orders (give, move or stack, drop, split one unit off, take a magazine
// or a rag out) and the healing from a carried object, with the spending of its charges.
#include "Juego/Comando/ComporUsuario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"

namespace {

// Turns the place of an order parameter into the offset the order's accessors take, so parameter 3
// is read at 12.
constexpr int32_t PM(int32_t i) { return 4 * i; }

bool LlevaEnMochila(const Bicho* portador, const Bicho* objeto) {
    return portador && objeto && portador->contenido && portador->contenido->FindEntrada(objeto);
}

void AvisaMisionMochila(Bicho* objeto, Bicho* b) {
    if (!g_Mundo || !g_Mundo->mision) return;
    g_Mundo->mision->OnInteraccion(objeto, b);
    g_Mundo->mision->OnInteraccionReglas(objeto, b);
}

} // namespace

// Picks the splitter for the kind of pile and returns the unit it makes. Null means that nothing
// was split off, which ColocaNuevo answers with 1.
Bicho* ComporUsuario::SeparaObjeto(Bicho* pila) {
    if (!pila) return nullptr;
    switch (pila->tipo) {
        case TPB_BOTIQUIN: return SeparaBotiquin(pila);
        case TPB_LATA_COMIDA: return SeparaLataComida(pila);
        case TPB_MINA:
        case TPB_MINACONTRACARRO: return SeparaMina(pila);
        case TPB_CARGADOR: return SeparaCargador(pila);
        case TPB_AMPOLLA: return SeparaAmpolla(pila);
        case TPB_ESCALA_SABANA: return SeparaEscalaSabana(pila);
        case TPB_GRANADA: return SeparaGranada(pila);
        case TPB_BOMBA_GAS: return SeparaBombaGas(pila);
        case TPB_MOLOTOV: return SeparaMolotov(pila);
        case TPB_BOMBA_HUMO: return SeparaBombaHumo(pila);
        case TPB_TABACO: return SeparaTabaco(pila);
        case TPB_TRAJEGENERICO: return EsTipo80Sub4(pila) ? SeparaTraje(pila) : nullptr;
        default: return EsArma(pila->tipo) ? SeparaArma(pila) : nullptr;
    }
}

Bicho* ComporUsuario::SacaCargador(Bicho* objeto) {
    if (!objeto) return nullptr;
    if (EsArma(objeto->tipo)) return CreaCargadorArma(objeto);
    if (EsTipo80Sub4(objeto)) return SeparaTrapo(objeto);
    return nullptr;
}

// Returns 0 when the unit reaches its place and 1 when it does not. The destination chooses the
// route: this unit keeps it at x, y, another one gets it by transfer, and null drops it.
int ComporUsuario::ColocaNuevo(Bicho* nuevo, Bicho* destino, int32_t x, int32_t y, uint32_t flags) {
    if (!bicho || !nuevo) return 1;
    // The new unit joins the own contents first; from there it is given or dropped like any other.
    if (bicho->AddContenido(nuevo, -1, destino == bicho ? x : -1, destino == bicho ? y : -1)) {
        // The unit was just created and no contents took it, so it is left to the world to delete.
        if (g_Mundo) g_Mundo->AddBichoABorrar(nuevo);
        return 1;
    }
    if (destino == bicho) return 0;
    if (destino) {
        if (bicho->TransfiereContenido(nuevo, destino, x, y, flags)) return 1;
        AvisaMisionMochila(nuevo, destino);
        return 0;
    }
    return TiraObjeto(nuevo);
}

void ComporUsuario::OrdenMochila(const Orden& o) {
    if (!bicho) return;
    switch (o.tipo) {
        case 53: {
            Bicho* objeto = o.GetRef<Bicho>(PM(2));
            Bicho* receptor = o.GetRef<Bicho>(PM(0));
            // The holder of the object decides the direction. If this unit carries it, it gives it
            // to parameter 0; if it does not and is itself the receiver, it takes it from the
            // holder in parameter 1.
            if (LlevaEnMochila(bicho, objeto))
                DaObjeto(objeto, receptor, o.GetPalabra(PM(3)), o.GetPalabra(PM(4)));
            else if (receptor == bicho)
                TomaObjeto(o.GetRef<Bicho>(PM(1)), objeto, o.GetPalabra(PM(3)), o.GetPalabra(PM(4)));
            break;
        }
        case 54: ColocaOJunta(o.GetRef<Bicho>(PM(1)), o.GetPalabra(PM(2)), o.GetPalabra(PM(3))); break;
        case 55: TiraObjeto(o.GetRef<Bicho>(PM(1))); break;
        case 56:
        case 57: {
            Bicho* objeto = o.GetRef<Bicho>(PM(1));
            // Tested before splitting, so that an order for an object the unit does not carry
            // takes nothing off a pile.
            if (!LlevaEnMochila(bicho, objeto)) break;
            ColocaNuevo(o.tipo == 56 ? SeparaObjeto(objeto) : SacaCargador(objeto), nullptr, -1, -1, 0);
            break;
        }
        case 58:
        case 59: {
            const ColocacionMochila* c = o.GetRef<ColocacionMochila>(PM(0));
            Bicho* objeto = c ? c->objeto : nullptr;
            if (!LlevaEnMochila(bicho, objeto)) break;
            ColocaNuevo(o.tipo == 58 ? SeparaObjeto(objeto) : SacaCargador(objeto), bicho, o.GetPalabra(PM(1)),
                        o.GetPalabra(PM(2)), 0);
            break;
        }
        case 60:
        case 61: {
            Bicho* objeto = o.GetRef<Bicho>(PM(2));
            Bicho* destino = o.GetRef<Bicho>(PM(0));
            // The destination is tested first because ColocaNuevo puts the unit into the own
            // contents before transferring it; with a bad destination the pile would already be
            // split.
            if (!LlevaEnMochila(bicho, objeto) || !destino || !destino->contenido) break;
            ColocaNuevo(o.tipo == 60 ? SeparaObjeto(objeto) : SacaCargador(objeto), destino, o.GetPalabra(PM(3)),
                        o.GetPalabra(PM(4)), uint32_t(o.parametros[PM(5)]));
            break;
        }
        default: return;
    }
}

// A refusal returns 1 before anything moves. The reach is a squared distance, so 5000 is about
// 70.7 units, and a distance of exactly that is refused.
int ComporUsuario::TomaObjeto(Bicho* poseedor, Bicho* objeto, int32_t x, int32_t y) {
    // The inventory window's exchange reach (squared).
    constexpr float kAlcance2 = 5000.0f;
    // A squad member gives his own things himself.
    if (!bicho || !poseedor || poseedor == bicho || dynamic_cast<ComporUsuario*>(poseedor->compor) ||
        GetIndiceComandoToken(poseedor->GetNombreToken()) > 0 || !LlevaEnMochila(poseedor, objeto) ||
        !IsCogibleDeContenedor(objeto) || poseedor->escenario != bicho->escenario ||
        !(Distancia2Bichos(bicho, poseedor) < kAlcance2))
        return 1;
    if (poseedor->TransfiereContenido(objeto, bicho, x, y)) return 1;
    AvisaMisionMochila(objeto, bicho);
    return 0;
}

int ComporUsuario::ColocaOJunta(Bicho* objeto, int32_t x, int32_t y) {
    if (!LlevaEnMochila(bicho, objeto)) return 1;
    // The moved object is left out of the lookup, so its own old cells do not count as an occupant
    // at x, y.
    const ColocacionMochila* c =
        bicho->cuadricula ? bicho->cuadricula->GetColocacionEnExcepto(x, y, objeto, nullptr) : nullptr;
    Bicho* otro = c ? c->objeto : nullptr;
    // JuntaContenido is not told which pile to join, so the match found for the object has to be
    // the very one lying at x, y.
    if (otro && EsObjetoApilable(objeto) && bicho->FindContenidoIgual(objeto) == otro &&
        PuedeJuntarObjetos(otro, objeto)) {
        if (Bicho* sobra = bicho->JuntaContenido(objeto)) {
            // The join returns the object to retire. If that is the pile at x, y, the moved object
            // survives and still has to go to that cell.
            if (sobra == otro) bicho->MueveEnCuadricula(objeto, x, y, 0);
            if (sobra->compor) sobra->compor->Desactiva();
            RetiraGastado(sobra);
            return 0;
        }
    }
    return bicho->MueveEnCuadricula(objeto, x, y, 0);
}

// The charge is not lowered in this method: event 110 goes to the object first, and the count then
// found in word 0 decides whether it is retired.
int ComporUsuario::GastaObjeto(Bicho* objeto) {
    if (!objeto) return 1;
    objeto->NotifyEvento(110, 0);
    if (objeto->datosTipo && objeto->datosTipo->palabras[0] <= 0) RetiraGastado(objeto);
    return 0;
}

void ComporUsuario::CuraConBotiquin(Bicho* b, Bicho* botiquin) {
    Cura(b, false);
    if (!botiquin || !botiquin->datosTipo) return;
    int32_t& cargas = botiquin->datosTipo->palabras[0];
    // With 1 charge the count falls to 0 and the object is retired; with 0 it stays at 0 and is
    // retired too.
    if (cargas > 0) cargas--;
    if (cargas <= 0) RetiraGastado(botiquin);
}

void ComporUsuario::CuraDesdeObjeto(const Orden& o) {
    if (!bicho) return;
    // For order 287 the object is looked up by type in the contents; the other orders name theirs
    // in the first parameter.
    Bicho* objeto = o.tipo == 287 ? bicho->FindContenidoTipo(TPB_LATA_COMIDA) : o.GetRef<Bicho>(0);
    if (!objeto) return;
    Mensaje(111, 0);
    if (o.tipo == 157) {
        CuraGrande(bicho);
        GastaObjeto(objeto);
    } else {
        CuraConBotiquin(bicho, objeto);
    }
    Mensaje(112, 0);
}
