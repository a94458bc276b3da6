// What the application answers the running mission.
#include "Main/ServiciosMisionAplicacion.h"

#include "Desarrollo/PruebasDesarrollo.h"
#include "Juego/Mision/AjustesMision.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Sonidos/GestorMusica.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Main/GestorAplicacion.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfil.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

namespace {

// A viewer in the game screen's tree whose window holds the point.
bool MuestraPunto(Visor* v, int32_t x, int32_t y) { return v && v->padre && v->IsInside(x, y); }

} // namespace

// Called once for each event the mission dispatches.
void ServiciosMisionAplicacion::EnviaEstado(int32_t codigo) {
    // The development tests get each code before the application does.
    GetPruebasDesarrollo().EventoDespachado(codigo);
    aplicacion_.EnviaEstado(codigo);
}

void ServiciosMisionAplicacion::NotificaEvento(const char* texto) { aplicacion_.NotificaEvento(texto); }

void ServiciosMisionAplicacion::PideMusica(const char* nombre) {
    // A request made without a game screen or its music manager is dropped, not kept for later.
    if (g_SupraInterfaz && g_SupraInterfaz->musica) g_SupraInterfaz->musica->PlayMusica(nombre);
}

void ServiciosMisionAplicacion::OnEventoInterfaz(int32_t codigo) {
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    // Events that come before the interface is loaded are lost to it.
    if (gi && gi->cargado) gi->OnEventoMision(codigo);
}

void ServiciosMisionAplicacion::OnEventoAjustes(int32_t codigo) {
    if (AjustesMision* a = g_SupraInterfaz ? g_SupraInterfaz->GetAjustes() : nullptr) a->OnEvento(codigo);
}

void ServiciosMisionAplicacion::PideBriefing(const char* fichero) {
    GetPruebasDesarrollo().BriefingPedido(fichero);
    aplicacion_.PideMensaje(fichero, ESTADO_JUEGO);
}

bool ServiciosMisionAplicacion::IsEstadoMensaje() { return aplicacion_.IsEstadoMensaje(); }

void ServiciosMisionAplicacion::PideEstadoFin(int32_t modo, const char* texto) {
    // The trace names the ending's kind: mode 2 (mission failed) is kind 0, mode 1 the notice.
    GetPruebasDesarrollo().FinPedido(modo == 2 ? 0 : modo, texto, nullptr);
    // The application gets the mode unchanged, unlike the trace: mode 2 is traced as kind 0 but
    // asked for as 2.
    aplicacion_.PideEstado9(modo, texto);
}

// Every mission-complete kind shows the mission-accomplished screen (kind 3) with the results.
void ServiciosMisionAplicacion::PideMisionCompleta(int32_t tipo, const char* texto, const int32_t resultados[9]) {
    // The trace keeps the real kind, which the next call replaces with 3: kind 5 is traced as 5
    // and still shows screen 3.
    GetPruebasDesarrollo().FinPedido(tipo, texto, resultados);
    aplicacion_.PideEstadoParametros(3, texto, resultados);
}

// A network game ends once every machine's mission reached its end.
bool ServiciosMisionAplicacion::IsRedListo() { return aplicacion_.IsRedListo(); }

void ServiciosMisionAplicacion::ReanudaRed() { aplicacion_.ReanudaRed(); }

void ServiciosMisionAplicacion::PideInterludio(const EventoInterludio& e) {
    GestorVisores* visores = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    // The viewers are prepared at once, while the interlude itself is only requested. Without
    // viewers the request is still made.
    if (visores) {
        visores->SetLayout(0, false, nullptr);
        // The main viewer is looked up after the layout is set, and opened with the event's scene
        // and camera values.
        if (Visor* v = visores->GetVisorPrincipal())
            v->Open(e.escenario, e.posCamara, e.camara, e.inclinacion, e.angulo, e.zoom);
    }
    aplicacion_.PideInterludio(e.fichero, e.posVentana);
}

const char* ServiciosMisionAplicacion::GetTexto(int32_t id, bool deMision) {
    // The same id can name a different text in each table, so deMision must match where the id
    // came from.
    const TablaCadenas* tabla = deMision ? g_TablaCadenasMision : g_TablaCadenas;
    if (!tabla) return nullptr;
    // GetCadena reports a missing id through falta. The caller then gets null instead of the text
    // the table returned.
    uint32_t falta = 0;
    const char* texto = tabla->GetCadena(uint32_t(id), &falta);
    return falta ? nullptr : texto;
}

int32_t ServiciosMisionAplicacion::GetDificultad() { return Perfiles::GetDificultadActual(); }

bool ServiciosMisionAplicacion::GetEntradaPuntuacion(ContextoPuntuacion& c) {
    const ListaMisiones* lista = GetListaCampana();
    // Every failure returns before c is written, so on false the caller's context is unchanged.
    if (!lista || !g_SupraInterfaz) return false;
    const char* dir = g_SupraInterfaz->GetDirectorioMision();
    const int i = lista->FindMision(g_SupraInterfaz->GetNombreMisionFichero(), dir);
    // A mission that is not in the campaign list has no scoring entry.
    if (i < 0) return false;
    c.conceptos = uint32_t(lista->GetValorMision(i));
    c.tipoChichinabo = lista->GetValorMisionB(i);
    // Letter case does not matter here: "ry" matches as well as "RY".
    c.carpetaRY = IgualTextoSinCaso(dir, "RY");
    return true;
}

bool ServiciosMisionAplicacion::IsMisionCompletadaAntes(int32_t dificultad) {
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    // The record is searched by mission file name and folder together, and only when both a
    // profile and the game screen exist.
    const RegistroMision* r = p && g_SupraInterfaz ? p->FindMision(g_SupraInterfaz->GetNombreMisionFichero(),
                                                                   g_SupraInterfaz->GetDirectorioMision())
                                                   : nullptr;
    // With no profile, no game screen or no record of the mission, the answer is that it was
    // completed before.
    if (!r) return true;
    // The range is tested before the score is read, as the difficulty is an index into puntuacion.
    // A score of 0 counts as not completed.
    return dificultad >= 0 && dificultad < kNumDificultades && r->puntuacion[dificultad] > 0;
}

uint32_t ServiciosMisionAplicacion::GetPuntosPerfil(int32_t dificultad) {
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    // Without a session or a profile the points are 0.
    return p ? p->GetPuntosRango(dificultad) : 0;
}

bool ServiciosMisionAplicacion::HaySupraInterfaz() { return g_SupraInterfaz != nullptr; }

int32_t ServiciosMisionAplicacion::GetNumTrozosColeccion() {
    const Coleccionario* c = g_SupraInterfaz ? g_SupraInterfaz->coleccionario.get() : nullptr;
    // -1 means there is no collection to show, which keeps it apart from a collection with a count
    // of 0.
    return c && c->HasTrozos() ? c->GetNumTrozos() : -1;
}

Visor* ServiciosMisionAplicacion::GetVisorEnRaton() const {
    // Callers must accept null: it is returned with no game screen, with ratonVisores off, with
    // the pointer not seen, and when no shown viewer lies under it.
    if (!g_SupraInterfaz || !g_SupraInterfaz->ratonVisores) return nullptr;
    GestorVisores* visores = g_SupraInterfaz->GetGestorVisores();
    if (!visores || !aplicacion_.IsRatonVisto()) return nullptr;
    const int32_t x = aplicacion_.GetRatonX(), y = aplicacion_.GetRatonY();
    // The dramatic viewer is tested first, so it wins where it overlaps one of the others.
    if (MuestraPunto(visores->GetVisorDramatico(), x, y)) return visores->GetVisorDramatico();
    // Where several viewers overlap, the lowest index wins.
    for (int32_t i = 0; i < GestorVisores::kNumVisores; i++)
        if (MuestraPunto(visores->GetVisor(i), x, y)) return visores->GetVisor(i);
    return nullptr;
}

// Every viewer whose camera follows the creature stops following it.
void ServiciosMisionAplicacion::DejaDeSeguir(const Bicho* b) {
    // A null creature leaves gv null and the loop does not run. Otherwise null would match the
    // viewers that follow nobody and stop their cameras.
    GestorVisores* gv = g_SupraInterfaz && b ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    for (int32_t i = 0; gv && i < GestorVisores::kNumVisores; i++)
        if (Visor* v = gv->GetVisor(i); v && v->GetBichoSeguido() == b) v->StopCamara();
}

void ServiciosMisionAplicacion::OlvidaSeleccionEscenario(int32_t escenario) {
    // Only the viewer under the pointer loses its pick, and only if it shows this scene; picks in
    // other viewers are left alone.
    Visor* v = GetVisorEnRaton();
    if (v && v->escenario == escenario) v->InvalidaPick();
}
