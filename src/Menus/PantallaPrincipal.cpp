// The main menu screen.
#include "Menus/PantallaPrincipal.h"

#include "Desarrollo/DialogosListas.h"
#include "Desarrollo/ListaDialogos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/SesionJuego.h"
#include "Red/ModoJuegoRed.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_BotonTexto.h"
#include "utils/DocumentoMsb.h"
#include "utils/MensajePantalla.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

// Shows the five main choices and opens the screen behind the one picked. The rows of this table
// follow the order of the BOTON_ values, so one index leads to the caption, the pictures, the
// button and the action alike. Init settles the look once and fills just one of the two button
// arrays; GetBoton hides which one from the rest. A button's notice reaches OnNotificaHija, which
// turns it back into an index for Accion.
const PantallaPrincipal::Boton PantallaPrincipal::kBotones[NUM_BOTONES] = {
    {"SPLA", "spon", "spoff", 206, 184, 194}, {"MPLY", "mpon", "mpoff", 206, 239, 250},
    {"OPTI", "opon", "opoff", 206, 294, 306}, {"CRED", "cron", "croff", 206, 351, 362},
    {"EXIT", "exon", "exoff", 206, 408, 418},
};

bool LeeMenuPrincipalGrafico(const char* ruta) {
    // A missing parser, file or root node counts as a plain no, which leaves the text look.
    if (!g_ParserMsb) return false;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta, nullptr);
    if (!doc) return false;
    bool grafico = false;
    if (const NodoMsb* raiz = doc->GetRaiz()) grafico = raiz->GetIntTag("MENUPRINCIPALGRAFICO", 0) != 0;
    // The tag has already been copied into a bool, so nothing points into the document when it is
    // freed.
    g_ParserMsb->FreeDocumento(doc);
    return grafico;
}

// Deletes only the library. The buttons belong to the window base and the off pictures to the
// library, so those pointers are merely cleared.
void PantallaPrincipal::LiberaPropio() {
    delete libreria;
    libreria = nullptr;
    for (int i = 0; i < NUM_BOTONES; ++i) {
        imagenesOff[i] = nullptr;
        botonesTexto[i] = nullptr;
        botonesGraficos[i] = nullptr;
    }
}

bool PantallaPrincipal::CargaLibreria() {
    libreria = new (std::nothrow) GELibreriaGrafica;
    bool ok = libreria && libreria->Carga(kLibreria) == 0;
    if (ok) libreria->CalculaPaletas(FormatoRGB565);
    // One missing picture is enough to reject the library. Once this returns true, all ten
    // pictures are known to exist, and Init can fetch them without testing.
    for (int i = 0; ok && i < NUM_BOTONES; ++i)
        ok = libreria->GetBitmap(kBotones[i].imagenOn) && libreria->GetBitmap(kBotones[i].imagenOff);
    if (!ok) {
        delete libreria;
        libreria = nullptr;
    }
    return ok;
}

void PantallaPrincipal::Free() {
    if (!inicializada) return;
    // The children (the buttons) go with the window base.
    PantallaMenu::Free();
    // The library goes after the base has freed the buttons, which still point at its pictures.
    LiberaPropio();
}

int PantallaPrincipal::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                            const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    // Clears the pointers before either look is built, so the array of the look not chosen stays
    // null and SetRect can skip it.
    LiberaPropio();
    grafico = LeeMenuPrincipalGrafico(kConfigFuentes);
    if (grafico && !CargaLibreria()) {
        // Without its pictures the menu takes its text look rather than show no choice at all.
        std::fprintf(stderr, "kstv2: %s could not be loaded; the main menu uses its text look\n", kLibreria);
        MuestraAviso(FormatoAviso("NLIB", "No se pudo cargar %s"), kLibreria);
        grafico = false;
    }
    if (grafico) {
        for (int i = 0; i < NUM_BOTONES; ++i) imagenesOff[i] = libreria->GetBitmap(kBotones[i].imagenOff);
        for (int i = 0; i < NUM_BOTONES; ++i) {
            auto* b = CreaBotonGrafico();
            if (!b) return 1;
            AddNavegable(b);
            botonesGraficos[i] = b;
        }
    } else {
        for (int i = 0; i < NUM_BOTONES; ++i) {
            auto* b = new (std::nothrow) V_BotonTexto;
            if (!b) return 1;
            // Without a string table the caption is a single space, so the button exists but shows
            // no words.
            const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(kBotones[i].idTexto) : " ";
            b->Init(Fuente14, kColorMenuNormal, kColorMenuResaltado, texto, -1, nullptr);
            AddHija(b);
            AddNavegable(b);
            botonesTexto[i] = b;
        }
    }
    return 0;
}

V_Ventana* PantallaPrincipal::GetBoton(int32_t i) const {
    if (i < 0 || i >= NUM_BOTONES) return nullptr;
    // The result can also be null for a valid index, if Init stopped before making that button.
    return grafico ? static_cast<V_Ventana*>(botonesGraficos[i]) : static_cast<V_Ventana*>(botonesTexto[i]);
}

void PantallaPrincipal::Abre() {
    if (g_ModoJuegoRed) g_ModoJuegoRed->Clear();
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (grafico) {
        for (int i = 0; i < NUM_BOTONES; ++i)
            if (botonesGraficos[i])
                botonesGraficos[i]->SetGrafico(libreria ? libreria->GetBitmap(kBotones[i].imagenOn) : nullptr);
        // The buttons take the size of their images.
        SetRect(r);
    }
    if (g_SesionJuego) {
        g_SesionJuego->idPerfil = -1;
        g_SesionJuego->SetMision(nullptr, nullptr);
    }
    EnfocaActual();
}

void PantallaPrincipal::Cierra() { SetEnfocada(nullptr); }

void PantallaPrincipal::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (int i = 0; i < NUM_BOTONES; ++i) {
        const Boton& b = kBotones[i];
        // Graphic buttons are placed by their corner, text ones by their centre, on the middle of
        // the design width.
        if (botonesGraficos[i]) botonesGraficos[i]->SetPos(offsetX + b.x, offsetY + b.y);
        if (botonesTexto[i]) botonesTexto[i]->SetPosCentro(offsetX + kAnchoDisenoMenu / 2, offsetY + b.yTexto);
    }
}

void PantallaPrincipal::Draw(GEAreaDibujo& area) {
    if (grafico) {
        // The off pictures go down first, at the same corner as their buttons, so whatever a
        // button paints lands on top of its own.
        for (int i = 0; i < NUM_BOTONES; ++i)
            if (imagenesOff[i]) area.DrawBitmap(offsetX + kBotones[i].x, offsetY + kBotones[i].y, imagenesOff[i]);
    }
    V_Ventana::Draw(area);
}

void PantallaPrincipal::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!dueno || codigo != NOTIF_BOTON_ACTIVADO || !hija) return;
    for (int i = 0; i < NUM_BOTONES; ++i) {
        if (GetBoton(i) == hija) {
            Accion(i);
            return;
        }
    }
}

void PantallaPrincipal::Accion(int32_t boton) {
    // Exit is handled before the owner is checked, so it works under any owner. The other choices
    // need the cast below, which is valid only for the main menu state.
    if (boton == BOTON_SALIR) {
        PideSalir();
        return;
    }
    if (tipoDueno != DUENO_MENU_PRINCIPAL) return;
    auto* estado = static_cast<EstadoMenuPrincipal*>(dueno);
    switch (boton) {
        case BOTON_UN_JUGADOR: MuestraPantalla(estado->pantallaJugadores); break;
        case BOTON_MULTIJUGADOR: MuestraPantalla(estado->pantallaJugadoresRed); break;
        case BOTON_OPCIONES: MuestraPantalla(estado->pantallaOpciones); break;
        case BOTON_CREDITOS: MuestraPantalla(estado->pantallaCreditos); break;
        default: break;
    }
}

void PantallaPrincipal::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_USUARIO_PULSA) {
        // Codes 4 and 5 are turned into the up and down arrow keys, 38 and 40, so they move the
        // focus just as OnKey does. Other codes are swallowed too.
        if (e.a == 1)
            ActivaFoco();
        else if (e.a == 4)
            Navega(38);
        else if (e.a == 5)
            Navega(40);
        return;
    }
    V_Ventana::Notifica(contexto, e);
}

bool PantallaPrincipal::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO) return false;
    const bool desarrollo = g_GestorAplicacion && g_GestorAplicacion->IsModoDesarrollo();
    if (e.modificadores == 0) {
        switch (e.a) {
            // 13 is Enter, and 38 and 40 are the up and down arrows.
            case 13: ActivaFoco(); return true;
            case 38:
            case 40: Navega(e.a); return true;
            case 'M':
                // Outside development mode the key is reported as unused; inside it, it counts as
                // used even when the owner has no missions screen to open.
                if (!desarrollo) return false;
                if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
                    MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaMisiones);
                return true;
            default: return false;
        }
    }
    if (e.modificadores == MOD_ALT && desarrollo && (e.a == 'R' || e.a == 'P')) {
        GEModoVideo modo;
        if (g_VentanaPrincipal) g_VentanaPrincipal->GetModoVideo(modo);
        // The dialogs open only over a windowed game; in full screen the key is left unused.
        if (modo.pantallaCompleta) return false;
        if (e.a == 'R')
            AbreDialogoRollingRec();
        else
            AbreDialogoRolling();
        return true;
    }
    return false;
}
