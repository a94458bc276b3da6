// The patrol's group script: the launch it takes, the instructions it turns into notices and
// states, its interruption, and the spots of a POSE_COSTUMBRISTA step.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Soldados/AvisoZona.h"

#include <cstring>

namespace {

// The message of an entity seen, as the soldiers pass it on to the perception.
constexpr int32_t kMensajeVistoPorAviso = 38;

// The instructions the patrol carries out, by the code character of their keyword.
enum : int32_t {
    INS_ESPERAR_TIEMPO = '#',
    INS_ESPERAR_INFINITO = '$',
    INS_IRAPOS = '%',
    INS_IRAPOSP = '&',
    INS_DISPARA_POS = '(',
    INS_USA_RUTA = '-',
    INS_SE_FANTASMA = '.',
    INS_NOSEAS_FANTASMA = '/',
    INS_SEGUIR_MAPA_INVASION = '7',
    INS_SET_INVISIBLE = ':',
    INS_PONTE_A_ESCANEAR = ';',
    INS_DEJA_DE_ESCANEAR = '<',
};

// Where an IRAPOS or IRAPOSP instruction goes: its point, or its named position's place.
PosMundo DestinoScript(const InstanciaScript& is) {
    PosMundo p;
    if (is.GetCodigo() == INS_IRAPOS) {
        float punto[3] = {};
        is.GetArg0Pos(punto, &p.poligono);
        p.x = punto[0], p.y = punto[1], p.z = punto[2];
        return p;
    }
    ArgsAccionScript a;
    is.GetArgsAccion(a);
    // The world's named positions are the position bank's transfers.
    if (a.posicion) p = static_cast<const Transfer*>(a.posicion)->GetPosicion();
    return p;
}

} // namespace

void EntePatrulla::GetDato(int32_t codigo, intptr_t datos) {
    switch (codigo) {
        case ListaMiembros::kEventoEstadoScript:
            if (datos) *reinterpret_cast<ResultadoScript**>(datos) = datosScript.get();
            return;
        case GrupoScript::kEventoLanzaScript: {
            auto* p = reinterpret_cast<PeticionScript*>(datos);
            if (!p || !script || !datosScript) return;
            // The request lives only as long as the launch: the patrol keeps a copy for its tick.
            peticionScript = *p;
            if (p->argumentos) {
                argumentosScript.SetTipo(p->argumentos->tipo);
                argumentosScript.Copia(*p->argumentos);
                peticionScript.argumentos = &argumentosScript;
            }
            peticionScript.iniciada = 0;
            hayPeticionScript = 1;
            p->iniciada = 1;
            percepcion.RecibeMensaje(5, p->valor);
            return;
        }
        case GrupoScript::kEventoParaScript: ParaScript(); return;
        case AvisoZona::kEvento: {
            // A soldier aiming at an enemy in the patrol's call zone: the patrol takes the enemy as
            // seen, unless it is already busy with another, when it hands the warning on.
            auto* aviso = reinterpret_cast<AvisoZona*>(datos);
            if (!aviso || !aviso->enemigo) return;
            if (EnAlerta() && !percepcion.IsConocido(aviso->enemigo)) {
                aviso->respuesta = GetLider();
                return;
            }
            percepcion.RecibeMensaje(kMensajeVistoPorAviso, intptr_t(aviso->enemigo));
            return;
        }
        default: percepcion.RecibeMensaje(codigo, datos); return;
    }
}

bool EntePatrulla::EventoScript() {
    if (!hayPeticionScript || !script || !datosScript) return false;
    hayPeticionScript = 0;
    // The start reports the programs and values; the record's byte stays the patrol's own.
    const uint8_t disponible = datosScript->valido;
    script->Start(peticionScript, datosScript.get());
    datosScript->valido = disponible;
    peticionScript = PeticionScript{};
    if (!disponible) return false;
    SetModo(3);
    Aviso a;
    AvisaTodos(AvisoTipo(a, 16));
    PasoScript();
    return true;
}

void EntePatrulla::ParaScript() {
    hayPeticionScript = 0;
    peticionScript = PeticionScript{};
    if (!script || !datosScript) return;
    // Only a script that was started is stopped, so a stop without one keeps the last program.
    if (datosScript->programaActual) script->Stop(datosScript.get());
    datosScript->valido = 1;
    scriptSuspendido = 0;
    if ((modo & 0xF) != 3) return;
    SetModo(1);
    // A reaction under way ends as usual and then takes up the route instead of the script.
    if (estado < 58 || estado > 66) return;
    SalEstado();
    VuelveARuta();
    SetEstado(EPAT_PATRULLANDO);
}

void EntePatrulla::SuspendeScript() {
    if (scriptSuspendido || !script || !script->programa || script->terminado) return;
    scriptSuspendido = 1;
    script->UpdateCreatura();
}

void EntePatrulla::PasoScript() {
    if (!script || !datosScript) return;
    datosScript->valido = 1;
    if (scriptSuspendido) {
        scriptSuspendido = 0;
        script->Recontinua();
    }
    if (!script->programa || script->terminado) {
        script->Stop(datosScript.get());
        datosScript->valido = 1;
        SetModo(1);
        SalEstado();
        VuelveARuta();
        SetEstado(EPAT_PATRULLANDO);
        return;
    }
    Aviso a;
    switch (script->GetCodigo()) {
        case INS_ESPERAR_TIEMPO:
        case INS_ESPERAR_INFINITO: {
            const bool fija = script->GetCodigo() == INS_ESPERAR_INFINITO;
            SalEstado();
            AvisaSoldados(AvisoTipo(a, 16));
            a.AvisoDato(24, fija ? -1 : script->GetArg0());
            AvisaLider(a);
            SetEstado(fija ? 60 : 59);
            break;
        }
        case INS_IRAPOS:
        case INS_IRAPOSP: {
            SalEstado();
            ArgsAccionScript args;
            script->GetArgsAccion(args);
            AvisoIrAPos(a, DestinoScript(*script));
            a.marca = args.byte2 ? 1 : 0;
            AvisaLider(a);
            SetEstado(58);
            break;
        }
        case INS_DISPARA_POS: {
            SalEstado();
            PosMundo p;
            float punto[3] = {};
            script->GetArg0Pos(punto, &p.poligono);
            p.x = punto[0], p.y = punto[1], p.z = punto[2];
            AvisaLider(AvisoDispararPos(a, p));
            SetEstado(61);
            break;
        }
        case INS_USA_RUTA: {
            Ruta* r =
                g_Mundo && g_Mundo->mision ? g_Mundo->mision->rutas.FindRuta(script->GetArg0Texto().c_str()) : nullptr;
            // The script moves on first: a route that gives no step then takes the next
            // instruction on the next tick instead of coming straight back here.
            script->Run();
            if (r) {
                rutas.SetCursor(r, cursorRuta);
                pasoRuta = nullptr;
                modo &= ~0x80000000u;
                if (SiguientePasoRuta()) {
                    IniciaPaso(true);
                    return;
                }
            }
            SalEstado();
            SetEstado(62);
            return;
        }
        case INS_SE_FANTASMA:
        case INS_NOSEAS_FANTASMA: {
            const bool se = script->GetCodigo() == INS_SE_FANTASMA;
            SalEstado();
            AvisaTodos(AvisoTipo(a, se ? 17 : 18));
            SetEstado(se ? 63 : 64);
            break;
        }
        case INS_SEGUIR_MAPA_INVASION:
            SalEstado();
            if (MapaInvasion* red = g_Mundo ? g_Mundo->GetMapaInvasion() : nullptr) {
                SetModo(2);
                if (seguidorInvasion) seguidorInvasion->Init(red, script->GetArg1Texto().c_str());
            }
            SetEstado(65);
            break;
        case INS_SET_INVISIBLE:
            SalEstado();
            AvisaTodos(AvisoTipo(a, script->GetArg0Byte() ? 1 : 2));
            SetEstado(66);
            break;
        case INS_PONTE_A_ESCANEAR: AvisaTodos(AvisoTipo(a, 29)); break;
        case INS_DEJA_DE_ESCANEAR: AvisaTodos(AvisoTipo(a, 30)); break;
        default:
            SalEstado();
            SetEstado(62);
            break;
    }
    script->Run();
}

void EntePatrulla::RepartePuestos() {
    SalEstado();
    const auto* paso = pasoRuta && pasoRuta->GetTipo() == PR_POSE_COSTUMBRISTA
                           ? static_cast<const PasoPoseCostumbrista*>(pasoRuta->paso)
                           : nullptr;
    const size_t n = paso ? paso->poses.size() : 0;
    for (uint32_t i = 0; i < n && i < numMiembros; i++) {
        // The soldier's extra data: the spot, its angle, the two animations and the chance of the
        // second.
        const PoseCostumbrista& p = paso->poses[i];
        uint8_t extra[kTamanoDatosExtraAviso] = {};
        std::memcpy(extra, &p.pos.x, 4);
        std::memcpy(extra + 4, &p.pos.y, 4);
        std::memcpy(extra + 8, &p.pos.z, 4);
        std::memcpy(extra + 16, &p.angulo, 4);
        std::memcpy(extra + 20, &p.animacion1, 4);
        std::memcpy(extra + 24, &p.animacion2, 4);
        std::memcpy(extra + 28, &p.porcentajeAnim2, 4);
        Aviso a;
        a.AvisoDatosExtra(33, extra);
        AvisaSoldado(i, a);
    }
    SetEstado(77);
}
