// The waiting-for-host screen.
#include "Menus/PantallaEsperaServidor.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"

// Searches for network sessions at intervals and joins the first one found. Abre starts a search
// at once, and Update repeats it every kFramesBusqueda frames. Whenever a session is listed Update
// calls Une, which moves to the network game screen on success; otherwise the next Update tries
// again.
void PantallaEsperaServidor::Abre() {
    CargaLibreria(kLibreria, kFondo);
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    frames = 0;
    if (g_SesionRed) g_SesionRed->EnumeraSesiones();
}

void PantallaEsperaServidor::Update() {
    PantallaMenuRed::Update();
    if (!g_SesionRed) return;
    if (++frames >= kFramesBusqueda) {
        frames = 0;
        g_SesionRed->EnumeraSesiones();
    }
    if (g_SesionRed->GetNumSesiones() > 0) Une();
}

// Usuario2 and Usuario3 must match this program's data and program versions before the session is
// opened. A null Cola afterwards means that the opening failed, so the screen stays.
bool PantallaEsperaServidor::Une() {
    PartidaRed* p = GetPartida();
    SesionEncontrada s;
    if (!p || !g_SesionRed || !g_SesionRed->GetSesion(0, s)) return false;
    if (s.Usuario2 != p->VersionDatos || s.Usuario3 != p->VersionPrograma) {
        p->ErrorFatal("VJUI");
        return false;
    }
    p->AbreSesion(s.Usuario1);
    if (!p->Cola) return false;
    MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaPartidaRed);
    return true;
}

void PantallaEsperaServidor::Draw(GEAreaDibujo& area) {
    PantallaMenuRed::Draw(area);
    // The waiting notice stays as long as the screen does.
    if (PartidaRed* p = GetPartida()) {
        p->AvisoTemporal = "ESPL";
        p->FramesAvisoTemporal = 1;
        p->DrawEstadoCorto(area);
    }
}

bool PantallaEsperaServidor::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.a != 27 || e.modificadores != 0) return false;
    ::PideSalir();
    return true;
}
