// The in-game menu screen.
#include "Menus/PantallaInGame.h"

#include "Main/EstadoMenuJuego.h"
#include "Main/GestorAplicacion.h"
#include "Menus/Perfiles.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "utils/ParametrosGlobales.h"
#include "utils/TablaCadenas.h"

#include <new>

const PantallaInGame::Boton PantallaInGame::kBotones[NUM_BOTONES] = {
    {"exit", 173, 99},  {"ql", 173, 140},      {"qs", 173, 179},      {"load", 173, 259},
    {"save", 173, 299}, {"restart", 173, 219}, {"options", 173, 379},
};

const int32_t PantallaInGame::kOrdenNavegacion[NUM_BOTONES] = {
    BOTON_SALIR, BOTON_CARGA_RAPIDA, BOTON_GRABA_RAPIDA, BOTON_REINICIAR, BOTON_CARGAR, BOTON_GRABAR, BOTON_OPCIONES,
};

void PantallaInGame::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    for (V_BotonGrafico*& b : botones) b = nullptr;
    popUp = nullptr;
}

int PantallaInGame::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                         const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) {
        Free();
        return error;
    }
    for (V_BotonGrafico*& b : botones) {
        b = new (std::nothrow) V_BotonGrafico;
        if (!b) return 1;
        b->Init(false, false);
        AddHija(b);
    }
    popUp = new (std::nothrow) V_VentanaPopUp;
    if (!popUp) return 1;
    popUp->Init("CONFIRMACION", r ? *r : GERectangulo{0, 0, kAnchoDisenoMenu, kAltoDisenoMenu});
    AddHija(popUp);
    for (int32_t i : kOrdenNavegacion) AddNavegable(botones[i]);
    return 0;
}

void PantallaInGame::Abre() {
    if (tipoDueno == DUENO_MENU_JUEGO) CargaLibreria(kLibreria, kFondo);
    for (int i = 0; i < NUM_BOTONES; ++i)
        if (botones[i]) botones[i]->SetGrafico(BuscaGrafico(kBotones[i].imagen));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    EnfocaActual();
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
    if (g_Perfiles) g_Perfiles->Save();
}

void PantallaInGame::Cierra() {
    for (V_BotonGrafico* b : botones)
        if (b) b->SetGrafico(nullptr);
    SetEnfocada(nullptr);
}

void PantallaInGame::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (int i = 0; i < NUM_BOTONES; ++i)
        if (botones[i]) botones[i]->SetPos(offsetX + kBotones[i].x, offsetY + kBotones[i].y);
}

void PantallaInGame::VuelveJuego() {
    if (dueno && tipoDueno == DUENO_MENU_JUEGO) static_cast<EstadoMenuJuego*>(dueno)->Cierra();
}

void PantallaInGame::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || codigo != NOTIF_BOTON_ACTIVADO) return;
    for (int i = 0; i < NUM_BOTONES; ++i) {
        if (botones[i] == hija) {
            Accion(i);
            return;
        }
    }
}

void PantallaInGame::Accion(int32_t boton) {
    if (!dueno || tipoDueno != DUENO_MENU_JUEGO) return;
    auto* estado = static_cast<EstadoMenuJuego*>(dueno);
    const auto pregunta = [&] {
        return PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, uint32_t(EmpaquetaIdTexto("CONF")), botones[boton],
                                NOTIF_BOTON_ACTIVADO, 0) == PeticionConfirmacion::RESPUESTA_SI;
    };
    switch (boton) {
        case BOTON_SALIR:
            if (pregunta()) estado->CierraVentanaB();
            break;
        case BOTON_CARGA_RAPIDA: estado->CargaRapidaYCierra(); break;
        case BOTON_GRABA_RAPIDA: estado->GrabaRapidaSesion(); break;
        case BOTON_REINICIAR:
            if (!pregunta()) break;
            if (g_ParametrosGlobales) g_ParametrosGlobales->Reload();
            estado->CierraYLanza();
            break;
        case BOTON_CARGAR: MuestraPantalla(estado->pantallaCargarPartida); break;
        case BOTON_GRABAR: MuestraPantalla(estado->pantallaGrabarPartida); break;
        case BOTON_OPCIONES: MuestraPantalla(estado->pantallaOpciones); break;
        default: break;
    }
}

bool PantallaInGame::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: ActivaFoco(); return true;
        case 27: VuelveJuego(); return true;
        case 38:
        case 40: Navega(e.a); return true;
        default: return false;
    }
}

void PantallaInGame::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelveJuego();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

void PantallaInGame::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 0: VuelveJuego(); break;
        case 1: ActivaFoco(); break;
        case 4: Navega(38); break;
        case 5: Navega(40); break;
        default: break;
    }
}
