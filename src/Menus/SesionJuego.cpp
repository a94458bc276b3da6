// The game session.
#include "Menus/SesionJuego.h"

#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/GestorAplicacion.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Plataforma/Rutas.h"
#include "Red/ModoJuegoRed.h"
#include "utils/GestorFicheros.h"

#include <cstdio>
#include <cstring>

// Keeps the selected profile and the current mission, and turns menu choices into requests to the
// application manager. LanzaMision, ReiniciaMision and LanzaMisionDemo first record the mission in
// g_Perfiles when a profile is selected, then pass its folder and name on. Save names come from
// three methods shared by the matching check, load and save methods. SiguienteMision picks the
// mission that LanzaSiguiente launches and RegistraResultado hands to the profile. The global
// managers may be null, and the step that needs one is then skipped.
SesionJuego* g_SesionJuego = nullptr;

namespace {

// Room for 259 characters and the terminator; a longer mission folder or name is cut when
// SiguienteMision copies it into buffers of this size.
constexpr int kTamNombre = 260;
const char* const kDirSalida = "OUTPUT\\";

void CopiaCortada(char* buf, int len, const char* texto) {
    if (!buf || len <= 0) return;
    std::snprintf(buf, size_t(len), "%s", texto ? texto : "");
}

bool ExisteFichero(const char* nombre) {
    return g_GestorFicheros ? g_GestorFicheros->OpenDisco(nombre) : PlataformaExiste(nombre);
}

} // namespace

// Free clears the flag and the mission but leaves idPerfil alone, so the flag is set after it and
// the profile is deselected here.
int SesionJuego::Init() {
    Free();
    idPerfil = -1;
    inicializada = true;
    return 0;
}

void SesionJuego::Free() {
    nombreMision.reset();
    dirMision.reset();
    inicializada = false;
}

// Both texts are copied, so the caller's buffers may go afterwards, as those of LanzaSiguiente do.
// An empty string is stored as a text, not as null.
void SesionJuego::SetMision(const char* dir, const char* nombre) {
    dirMision = dir ? std::optional<std::string>(dir) : std::nullopt;
    nombreMision = nombre ? std::optional<std::string>(nombre) : std::nullopt;
}

// The session holds only the identifier and looks the profile up at each call, so it keeps no
// pointer to a profile that may be deleted meanwhile.
Perfil* SesionJuego::GetPerfil() const {
    if (idPerfil == -1 || !g_Perfiles) return nullptr;
    return g_Perfiles->FindPorId(idPerfil);
}

// A launch with previa set is not recorded in the profile as played.
void SesionJuego::LanzaMision(bool previa) {
    if (idPerfil != -1 && !previa && g_Perfiles)
        g_Perfiles->RegistraMisionJugada(idPerfil, GetDirMision(), GetNombreMision());
    if (g_GestorAplicacion) g_GestorAplicacion->LanzaMision(GetDirMision(), GetNombreMision(), previa);
}

void SesionJuego::ReiniciaMision() {
    if (idPerfil != -1 && g_Perfiles) g_Perfiles->RegistraMisionJugada(idPerfil, GetDirMision(), GetNombreMision());
    if (g_GestorAplicacion) g_GestorAplicacion->PideMisionRed(GetDirMision(), GetNombreMision());
}

void SesionJuego::LanzaMisionDemo(const char* fichero, int a, int b, bool pregunta) {
    if (idPerfil != -1 && g_Perfiles) g_Perfiles->RegistraMisionJugada(idPerfil, GetDirMision(), GetNombreMision());
    // Recording here and playback in LanzaRolling both set difficulty 1, so the profile's own
    // difficulty does not make the two runs differ.
    SetDificultad(1);
    if (g_GestorAplicacion)
        g_GestorAplicacion->PideGrabaDemo(GetDirMision(), GetNombreMision(), fichero, a != 0, b != 0, pregunta);
}

void SesionJuego::LanzaRolling(const char* fichero, const char* dirCapturas, int a, int b, int c, int d, int e) {
    SetDificultad(1);
    const uint8_t opciones[5] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d), uint8_t(e)};
    if (g_GestorAplicacion) g_GestorAplicacion->PideReproduceDemo(fichero, dirCapturas, opciones);
}

bool SesionJuego::LanzaSiguiente() {
    char dir[kTamNombre], nombre[kTamNombre];
    if (!SiguienteMision(dir, sizeof dir, nombre, sizeof nombre)) return false;
    // The session takes the new mission before the launch, so its getters already name the mission
    // being started.
    SetMision(dir, nombre);
    if (g_GestorAplicacion) g_GestorAplicacion->LanzaMision(dir, nombre, false);
    return true;
}

void SesionJuego::MarcaRed() {
    if (g_GestorAplicacion) g_GestorAplicacion->partidaRed.PideReinicio();
}

// Profile 7 gives OUTPUT\QS0007.SAV; without a profile the name is OUTPUT\QS.SAV.
void SesionJuego::GetNombreCargaRapida(char* buf, int len) const {
    char nombre[kTamNombre];
    if (idPerfil != -1)
        std::snprintf(nombre, sizeof nombre, "%sQS%04d.SAV", kDirSalida, idPerfil);
    else
        std::snprintf(nombre, sizeof nombre, "%sQS.SAV", kDirSalida);
    CopiaCortada(buf, len, nombre);
}

void SesionJuego::GetNombreCargaRolling(char* buf, int len) const {
    char nombre[kTamNombre];
    std::snprintf(nombre, sizeof nombre, "%sQSR%04d.SAV", kDirSalida, idPerfil);
    CopiaCortada(buf, len, nombre);
}

// Profile 7 and slot 12 give OUTPUT\P0007012.SAV. The widths are minimums, so names stay distinct
// while the identifier has at most four digits and the slot at most three.
void SesionJuego::GetNombrePartidaSlot(int n, char* buf, int len) const {
    char nombre[kTamNombre];
    std::snprintf(nombre, sizeof nombre, "%sP%04d%03d.SAV", kDirSalida, idPerfil, n);
    CopiaCortada(buf, len, nombre);
}

bool SesionJuego::ExisteCargaRapida() const {
    char nombre[kTamNombre];
    GetNombreCargaRapida(nombre, sizeof nombre);
    return ExisteFichero(nombre);
}

bool SesionJuego::ExisteCargaRolling() const {
    char nombre[kTamNombre];
    GetNombreCargaRolling(nombre, sizeof nombre);
    return ExisteFichero(nombre);
}

bool SesionJuego::ExistePartidaSlot(int n) const {
    char nombre[kTamNombre];
    GetNombrePartidaSlot(n, nombre, sizeof nombre);
    return ExisteFichero(nombre);
}

// True means that the file is there, not that the game has been loaded: the load is only requested
// from the application manager.
bool SesionJuego::CargaRapida() {
    char nombre[kTamNombre];
    GetNombreCargaRapida(nombre, sizeof nombre);
    if (!ExisteFichero(nombre)) return false;
    if (g_GestorAplicacion) g_GestorAplicacion->PideCargaPartida(nombre);
    return true;
}

bool SesionJuego::CargaRapidaRolling() {
    char nombre[kTamNombre];
    GetNombreCargaRolling(nombre, sizeof nombre);
    if (!ExisteFichero(nombre)) return false;
    if (g_GestorAplicacion) g_GestorAplicacion->PideCargaPartida(nombre);
    return true;
}

void SesionJuego::GrabaRapida() {
    char nombre[kTamNombre];
    GetNombreCargaRapida(nombre, sizeof nombre);
    if (g_GestorAplicacion) g_GestorAplicacion->PideGrabaPartidaRapida(nombre);
}

bool SesionJuego::CargaPartidaSlot(int n) {
    char nombre[kTamNombre];
    GetNombrePartidaSlot(n, nombre, sizeof nombre);
    if (!ExisteFichero(nombre)) return false;
    if (g_GestorAplicacion) g_GestorAplicacion->PideCargaPartida(nombre);
    return true;
}

// Goes through the same request as the quick save; only the file name differs.
void SesionJuego::GrabaPartidaSlot(int n) {
    char nombre[kTamNombre];
    GetNombrePartidaSlot(n, nombre, sizeof nombre);
    if (g_GestorAplicacion) g_GestorAplicacion->PideGrabaPartidaRapida(nombre);
}

// The slot's texts live in the profile, apart from the save file: GrabaPartidaSlot does not set
// them.
void SesionJuego::SetHuecoInfo(int n, const char* descripcion, const char* fecha, const char* hora) {
    if (g_Perfiles) g_Perfiles->SetHuecoPerfil(idPerfil, n, descripcion, fecha, hora);
}

// On false the buffers are left untouched, so callers must test the result before reading them.
bool SesionJuego::SiguienteMision(char* dir, int lenDir, char* nombre, int lenNombre) const {
    ListaMisiones* lista = GetListaCampana();
    if (!lista) return false;
    // FindMision takes the name before the folder, the reverse of the order used by SetMision and
    // the launch calls.
    int i = lista->FindMision(GetNombreMision(), GetDirMision());
    int b = lista->FindDependiente(i);
    const GestorChichinabos* chichinabos =
        (g_Mundo && g_Mundo->mision) ? g_Mundo->mision->GetGestorChichinabos() : nullptr;
    int siguiente = -1;
    // The dependent mission is chosen only with a loaded mission whose chichinabos are all
    // obtained, or which has none. If b is 5 and the next main mission is 3, one left over gives 3
    // and none left gives 5.
    if (b != -1 && chichinabos && (!chichinabos->HayChichinabos() || chichinabos->TodosConseguidos()))
        siguiente = b;
    else
        siguiente = lista->SiguientePrincipal(i);
    EntradaMision* e = lista->GetMision(siguiente);
    if (!e) return false;
    CopiaCortada(dir, lenDir, e->dir.c_str());
    CopiaCortada(nombre, lenNombre, e->mis.c_str());
    return true;
}

bool SesionJuego::HaySiguienteMision() const {
    char dir[kTamNombre], nombre[kTamNombre];
    return SiguienteMision(dir, sizeof dir, nombre, sizeof nombre);
}

void SesionJuego::RegistraResultado(int puntuacion, int tiempo, int secundarios, int dano, int bajas,
                                    int bajasSinDisparar, int amordazados, int vecesVisto, int escenarios) {
    if (idPerfil == -1 || !g_Perfiles) return;
    ResultadosMision r;
    // The position in this array is the index in r.v, so the order must stay that of the profile's
    // results.
    const int valores[kNumResultados] = {puntuacion,       tiempo,      secundarios, dano,      bajas,
                                         bajasSinDisparar, amordazados, vecesVisto,  escenarios};
    for (int k = 0; k < kNumResultados; k++) r.v[k] = valores[k];
    char dir[kTamNombre], nombre[kTamNombre];
    // Must run while the finished mission is still loaded, because SiguienteMision reads its
    // chichinabos; without them the dependent mission is not offered.
    bool hay = SiguienteMision(dir, sizeof dir, nombre, sizeof nombre);
    g_Perfiles->RegistraResultado(idPerfil, GetDirMision(), GetNombreMision(), r, hay ? dir : nullptr,
                                  hay ? nombre : nullptr);
}

void OlvidaSesionMenuPrincipal() {
    if (g_ModoJuegoRed) g_ModoJuegoRed->Clear();
    if (g_SesionJuego) {
        g_SesionJuego->idPerfil = -1;
        g_SesionJuego->SetMision(nullptr, nullptr);
    }
}
