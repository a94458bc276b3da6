// The network game's set-up: command-line start, sessions, the player table and leaving.
#include "Red/PartidaRed.h"

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Main/GestorAplicacion.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/CajaMensaje.h"
#include "Red/ColaMensajesRed.h"
#include "Red/EntornoTurnosAplicacion.h"
#include "Red/ListaMisionesRed.h"
#include "Red/MensajeRed.h"
#include "Red/SesionRed.h"
#include "utils/ConfigFuentes.h"
#include "utils/Opciones.h"
#include "utils/OpcionesLinea.h"
#include "utils/ParametrosGlobales.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"
#include "utils/Utilidades.h"

#include <cstdio>
#include <cstring>

namespace {

// Sets up and ends a network game around the shared g_SesionRed. Start loads the graphics and the
// versions, the command line or Conecta opens a connection, and AbreSesion or AbreSesionEx hosts
// or joins and keeps the session's queue in Cola. ActualizaJugadores then rebuilds the player
// table from that queue, while the message handlers fill in colours and save identities for the
// quick-save check. Cola only points at the queue, which the session owns and destroys.
constexpr uint16_t kColoresJugador[kNumColoresJugador] = {0xF800, 0x07E0, 0x001F, 0xFFE0,
                                                          0xF81F, 0x07FF, 0xFFFF, 0x0410};

Perfil* PerfilActualRed() { return g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr; }

bool IgualesSinCaso(const std::optional<std::string>& a, const std::string& b) {
    return a && IgualTextoSinCaso(a->c_str(), b.c_str());
}

} // namespace

bool EsTextoValido(const char* texto) {
    if (!texto) return false;
    while (*texto == ' ') ++texto;
    // Only the first word counts: "  ana maria" stops at 3 and fails, while "pedro x" gives 5 and
    // passes.
    size_t n = 0;
    while (texto[n] && texto[n] != ' ') ++n;
    return n >= 4;
}

void ReiniciaSesionRed() {
    if (!g_SesionRed) return;
    g_SesionRed->Free();
    g_SesionRed->Init();
}

void CierraSesionRed() {
    if (g_SesionRed) g_SesionRed->Free();
}

uint16_t GetColorJugador(int32_t indice) {
    // This also covers -1, the colour of a player who has none yet: he is shown in entry 0.
    return kColoresJugador[indice >= 0 && indice < kNumColoresJugador ? indice : 0];
}

PartidaRed::PartidaRed() {
    // One environment serves every PartidaRed and lives until the program ends, so Free leaves
    // Entorno alone.
    static EntornoTurnosAplicacion entornoAplicacion;
    Entorno = &entornoAplicacion;
}
PartidaRed::~PartidaRed() { Free(); }

int PartidaRed::Start() {
    // A repeated Start first releases the library of the previous one. Free touches neither
    // g_SesionRed nor the request flags, which is why those are reset separately below.
    Free();
    PartidaGuardadaComun = false;
    DesdeLineaOrdenes = ArrancaServidor = false;
    DireccionServidor.clear();
    NombreJugadorLinea.clear();
    PantallaPedida = PantallaRedPedida::Ninguna;
    reinicioPedido = false;
    NumLineasChat = g_ConfigFuentes && g_ConfigFuentes->cargado ? 5 : 3;
    NumChat = 0;
    ChatActivo = MuestraHistorial = MuestraUltimaLinea = false;
    LibreriaRed = new GELibreriaGrafica;
    int r = LibreriaRed->Carga("DATA\\RED\\Red.grl");
    // The bitmap comes out of LibreriaRed, so Free clears this pointer together with the library.
    VentanaPopup = r == 0 ? LibreriaRed->GetBitmap("VENTANA_POPUP") : nullptr;
    // The versions the application manager read at start; a runner without one reads the data's.
    if (g_GestorAplicacion) {
        VersionDatos = g_GestorAplicacion->GetVersionDatos();
        VersionPrograma = g_GestorAplicacion->GetVersionDatosEsperada();
    } else {
        VersionDatos = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("VERSION_DATOS", 0) : 0;
        VersionPrograma = kVersionProgramaRed;
    }
    Arrancada = r == 0;
    return r;
}

void PartidaRed::Free() {
    delete LibreriaRed;
    LibreriaRed = nullptr;
    VentanaPopup = nullptr;
    Jugadores.clear();
    IdGuardado.reset();
    MisionGuardado.reset();
    Cola = nullptr;
    Arrancada = false;
}

int PartidaRed::StartDesdeOpciones() {
    // No "playername" means an ordinary start, which is a success with nothing done.
    if (!g_OpcionesLinea || !g_OpcionesLinea->Existe("playername")) return 0;
    bool host = g_OpcionesLinea->Existe("host");
    bool ip = g_OpcionesLinea->Existe("ip");
    char nombre[kMaxTextoLineaRed + 1] = {};
    char direccion[kMaxTextoLineaRed + 1] = {};
    bool leidos = g_OpcionesLinea->GetValorUnico("playername", nombre, sizeof nombre) &&
                  (host || g_OpcionesLinea->GetValorUnico("ip", direccion, sizeof direccion));
    // Exactly one of "host" and "ip" must be given: host == ip is true both when the two are
    // present and when neither is.
    if (host == ip || !leidos) {
        ErrorFatal("ECON");
        return 1;
    }
    ArrancaServidor = host;
    DireccionServidor = host ? "" : direccion;
    NombreJugadorLinea = nombre;
    DesdeLineaOrdenes = true;
    if (!g_SesionRed) {
        ErrorFatal("ECON");
        return 1;
    }
    // Init builds the connection list that the next call searches by kind, so it has to come
    // first.
    g_SesionRed->Init();
    // Both ends take the address connection (a host with no address), so that both keep the same
    // turn buffer.
    int r = g_SesionRed->InicializaConexionTipo(ConexionRed::kDireccion, host ? nullptr : DireccionServidor.c_str());
    if (r != 0) {
        ErrorFatal("ECON");
        return r;
    }
    int32_t perfil = g_Perfiles ? g_Perfiles->FindPerfil(NombreJugadorLinea.c_str()) : -1;
    Perfil* p = perfil >= 0 ? g_Perfiles->GetPerfil(perfil) : nullptr;
    // A missing profile is no failure: the connection stays open, ArrancaServidor keeps the choice
    // of role, and the main menu is asked for the profile screen instead of the missions or the
    // wait.
    if (!p || !g_SesionJuego) {
        PantallaPedida = PantallaRedPedida::PerfilRed;
        return 0;
    }
    g_SesionJuego->idPerfil = p->id;
    VuelveMenuRed();
    return 0;
}

int PartidaRed::Conecta(int32_t conexion, const char* direccion) {
    if (!g_SesionRed) return 1;
    int r = g_SesionRed->InicializaConexion(conexion, direccion);
    // A result of 0 only says that a probe was sent, not that a session has answered.
    if (r == 0) r = g_SesionRed->EnumeraSesiones();
    if (r != 0) {
        // A failure drops the connection chosen above and lists the connections afresh, so the
        // player can choose again.
        g_SesionRed->Free();
        g_SesionRed->Init();
    }
    return r;
}

void PartidaRed::AbreSesion(int32_t mision) {
    if (!g_SesionRed) return;
    Perfil* p = PerfilActualRed();
    std::string jugador = p ? p->nombre : "";
    // The limit includes the parentheses: a name of 31 characters makes 33 with them, and the cut
    // to 32 loses the closing one.
    std::string titulo = ("(" + jugador + ")").substr(0, kMaxTextoLineaRed);
    if (ArrancaServidor) {
        PartidaGuardadaComun = false;
        if (g_SesionRed->CreaSesion(titulo.c_str(), jugador.c_str(), mision, VersionDatos, VersionPrograma) != 0) {
            ErrorFatal("ECON");
            return;
        }
    } else if (g_SesionRed->GetNumSesiones() > 0) {
        // Index 0 is the first session that answered. GetNumSesiones has just collected the
        // pending answers, and when there are none nothing is joined and no error is shown.
        if (g_SesionRed->UneSesion(0, jugador.c_str()) != 0) {
            ErrorFatal("ECON");
            return;
        }
    }
    Cola = g_SesionRed->GetCola();
}

int PartidaRed::AbreSesionEx(bool servidor, int32_t sesion, int32_t mision) {
    if (!g_SesionRed) return 1;
    Perfil* p = PerfilActualRed();
    std::string jugador = p ? p->nombre : "";
    int r;
    if (servidor) {
        std::string titulo = ("(" + jugador + ")").substr(0, kMaxTextoLineaRed);
        PartidaGuardadaComun = false;
        r = g_SesionRed->CreaSesion(titulo.c_str(), jugador.c_str(), mision, VersionDatos, VersionPrograma);
    } else {
        r = g_SesionRed->UneSesion(sesion, jugador.c_str());
    }
    if (r == 0) Cola = g_SesionRed->GetCola();
    return r;
}

void PartidaRed::VuelveMenuRed() {
    PantallaPedida = ArrancaServidor ? PantallaRedPedida::MisionesRed : PantallaRedPedida::EsperaServidor;
}

int PartidaRed::ReiniciaSesion() {
    if (g_SesionRed) g_SesionRed->Init();
    return 0;
}

void PartidaRed::CierraCola() {
    // A queue that the session has already closed is not closed a second time. The object itself
    // stays with the session; only the pointer is dropped here.
    if (Cola && !Cola->Cerrada) Cola->Cierra();
    Cola = nullptr;
}

void PartidaRed::EmpiezaPartida(bool cargar) {
    if (!Cola || !Cola->IsServidor()) return;
    // Newcomers are shut out before the start message goes out, so that nobody joins a game whose
    // players have already been told to start.
    Cola->CierraANuevos();
    MensajeRed m;
    m.Init(EMPEZAR_PARTIDA, 0, 0);
    m.EscribeByte(CamposMensajeRed::kCargar, cargar ? 1 : 0);
    Cola->Envia(m);
    Cola->LimpiaMarcas();
}

void PartidaRed::Abandona() {
    // Freeing the session destroys the queue, so Cola is cleared straight after, before the
    // application releases the mission.
    if (g_SesionRed) g_SesionRed->Free();
    Cola = nullptr;
    if (DesdeLineaOrdenes) ::PideSalir();
    if (g_GestorAplicacion) g_GestorAplicacion->LiberaMision();
}

// The pointer leads into the Jugadores vector, so it holds only until the next ActualizaJugadores
// or Free. Look the player up again by Id rather than keeping it.
JugadorRed* PartidaRed::FindJugador(uint32_t id) {
    for (JugadorRed& j : Jugadores)
        if (j.Id == id) return &j;
    return nullptr;
}

JugadorRed* PartidaRed::GetJugador(int32_t indice) {
    return indice >= 0 && indice < GetNumJugadores() ? &Jugadores[static_cast<size_t>(indice)] : nullptr;
}

// The table is built aside because FindJugador must still search the old one: a player with a
// known Id keeps his colour, side and save identity, and one who has left simply is not copied.
// Without a queue the table ends up empty. The quick-save check and the colours come after the
// swap, since both walk Jugadores.
void PartidaRed::ActualizaJugadores() {
    std::vector<JugadorRed> nuevos;
    if (Cola) {
        for (int32_t i = 0; i < Cola->NumJugadores; ++i) {
            const JugadorSesion* s = Cola->GetJugador(i);
            if (!s) continue;
            JugadorRed j;
            j.Nombre = s->Nombre;
            j.Id = s->Id;
            if (const JugadorRed* viejo = FindJugador(s->Id)) {
                j.Color = viejo->Color;
                j.Bando = viejo->Bando;
                j.MisionGuardada = viejo->MisionGuardada;
                j.ClaveGuardada = viejo->ClaveGuardada;
            }
            nuevos.push_back(std::move(j));
        }
        Cola->JugadoresCambiados = false;
    }
    Jugadores = std::move(nuevos);
    CompruebaPartidaGuardada();
    // Only the host hands out colours; the other machines learn them through OnColorJugador, so
    // that two machines cannot choose differently.
    if (Cola && Cola->IsServidor()) AsignaColores();
}

void PartidaRed::AsignaColores() {
    for (JugadorRed& j : Jugadores) {
        if (j.Color != -1) continue;
        // The used colours are gathered again for each player, so one given a moment ago counts as
        // taken. With colours 0, -1, 2, -1 the second player gets 1 and the fourth gets 3.
        bool usado[kNumColoresJugador] = {};
        for (const JugadorRed& o : Jugadores)
            if (o.Color >= 0 && o.Color < kNumColoresJugador) usado[o.Color] = true;
        for (int32_t c = 0; c < kNumColoresJugador && j.Color == -1; ++c)
            if (!usado[c]) j.Color = c;
        // When all eight colours are taken the player stays at -1 and nothing is sent, and a later
        // call tries again. Without a queue the colour is set here but not announced.
        if (j.Color == -1 || !Cola) continue;
        MensajeRed m;
        m.Init(SET_COLOR_JUGADOR, 0, 0);
        m.EscribeEntero(CamposMensajeRed::kIdJugador, static_cast<int32_t>(j.Id));
        m.EscribeEntero(CamposMensajeRed::kColor, j.Color);
        Cola->Envia(m);
    }
}

// The answer is yes only if the session's mission is listed here, the local profile's save is of
// that mission, and each player in the table has reported the same mission and key, ignoring case.
// It starts as no, so every early return leaves it so. One player who has not reported yet is
// enough to refuse.
void PartidaRed::CompruebaPartidaGuardada() {
    PartidaGuardadaComun = false;
    const MisionRed* mision =
        g_ListaMisionesRed && g_SesionRed ? g_ListaMisionesRed->GetMision(g_SesionRed->GetMisionSesion()) : nullptr;
    const Perfil* p = PerfilActualRed();
    if (!mision || !p || !IgualesSinCaso(p->misionRed, mision->Mis) || !p->claveRed) return;
    for (const JugadorRed& j : Jugadores)
        if (!j.MisionGuardada || !j.ClaveGuardada || !IgualesSinCaso(j.MisionGuardada, mision->Mis) ||
            !IgualesSinCaso(j.ClaveGuardada, *p->claveRed))
            return;
    PartidaGuardadaComun = true;
}

void PartidaRed::OnColorJugador(const MensajeRed& m) {
    // The id travels as a signed number and is cast back here, the reverse of the cast in
    // AsignaColores. A player not in the table is ignored.
    if (JugadorRed* j = FindJugador(static_cast<uint32_t>(m.LeeEntero(CamposMensajeRed::kIdJugador))))
        j->Color = m.LeeEntero(CamposMensajeRed::kColor);
}

void PartidaRed::OnIdPartidaJugador(const MensajeRed& m) {
    if (JugadorRed* j = FindJugador(m.De)) {
        // Text 0 is the key and text 1 the mission, stored for the sender. The shared-save answer
        // does not change until CompruebaPartidaGuardada runs again.
        j->ClaveGuardada = m.GetTexto(0);
        j->MisionGuardada = m.GetTexto(1);
    }
}

void PartidaRed::OnDatosCheats(const MensajeRed& m) {
    if (Entorno)
        Entorno->SetCheats(m.LeeByte(CamposMensajeRed::kCheatInvisible) != 0,
                           m.LeeByte(CamposMensajeRed::kCheatControlTodos) != 0);
}

void PartidaRed::CargaPartidaRed() {
    // A load during a mission only raises the request, so that it happens at a turn and not in the
    // middle of one on this machine alone.
    if (Entorno && Entorno->HayMision()) {
        PideRed(PETICION_CARGAR);
        return;
    }
    char nombre[260];
    GetNombreCargaRapida(nombre, sizeof nombre);
    if (g_GestorAplicacion) g_GestorAplicacion->CargaPartida(nombre);
}

void PartidaRed::CreaIdGuardado(std::string& clave, std::string& mision) const {
    char fecha[16] = {}, hora[16] = {};
    GetFechaTexto(fecha);
    GetHoraTexto(hora);
    const Perfil* p = PerfilActualRed();
    clave = (p ? p->nombre : std::string()) + fecha + hora;
    const char* nombre = g_SesionJuego ? g_SesionJuego->GetNombreMision() : nullptr;
    mision = nombre ? nombre : "";
}

void PartidaRed::GetNombreCargaRapida(char* buf, int len) const {
    if (!buf || len <= 0) return;
    // The buffer is emptied first, so the caller reads an empty name when there is no game session
    // to supply one.
    buf[0] = 0;
    // With this option on, the host uses a fixed name of its own, so that a host and a client run
    // from one folder need not share a save file.
    if (g_Opciones && g_Opciones->probandoRedEnUnSoloOrdenata && g_SesionRed && g_SesionRed->IsServidor()) {
        std::snprintf(buf, static_cast<size_t>(len), "%s", "QUICKSAVERED_S.SAV");
        return;
    }
    if (g_SesionJuego) g_SesionJuego->GetNombreCargaRolling(buf, len);
}

// The quit is only requested, so this returns once the box is closed and callers must leave their
// own work after it. Without a string table the id itself is shown.
void PartidaRed::ErrorFatal(const char* idTexto) {
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(idTexto) : idTexto;
    // A text from the table is shown as data, never as a format.
    PlataformaCajaMensaje("", texto ? texto : "", BotonesCaja::Aceptar);
    ::PideSalir();
}
