// Missions on the harbour's map: the harbour's mission folder copied under their own folder and
// name, so the bonus mission and the quay's and the basin's scene missions load as the harbour does.
// The first start's speed calibration runs a copy too.
#include "ConstructorDatos/EscritorAgua.h"
#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorBriefings.h"
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorRutas.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "ConstructorDatos/MisionAgonia.h"
#include "ConstructorDatos/MisionArresto.h"
#include "ConstructorDatos/MisionArgucias.h"
#include "ConstructorDatos/MisionArmeria.h"
#include "ConstructorDatos/MisionAsomado.h"
#include "ConstructorDatos/MisionAviso.h"
#include "ConstructorDatos/MisionBlindado.h"
#include "ConstructorDatos/MisionBuceo.h"
#include "ConstructorDatos/MisionBuzo.h"
#include "ConstructorDatos/MisionCanalon.h"
#include "ConstructorDatos/MisionPretil.h"
#include "ConstructorDatos/MisionChapuzon.h"
#include "ConstructorDatos/MisionMetralla.h"
#include "ConstructorDatos/MisionRoce.h"
#include "ConstructorDatos/MisionInsignia.h"
#include "ConstructorDatos/MisionTiradores.h"
#include "ConstructorDatos/MisionAccesos.h"
#include "ConstructorDatos/MisionFantasma.h"
#include "ConstructorDatos/MisionCuadra.h"
#include "ConstructorDatos/MisionCuartel.h"
#include "ConstructorDatos/MisionDeposito.h"
#include "ConstructorDatos/MisionDisfraz.h"
#include "ConstructorDatos/MisionElevador.h"
#include "ConstructorDatos/MisionEnlace.h"
#include "ConstructorDatos/MisionEnseres.h"
#include "ConstructorDatos/MisionParque.h"
#include "ConstructorDatos/MisionPasada.h"
#include "ConstructorDatos/MisionEscalada.h"
#include "ConstructorDatos/MisionEscalerilla.h"
#include "ConstructorDatos/MisionEstacion.h"
#include "ConstructorDatos/MisionFaenas.h"
#include "ConstructorDatos/MisionFocos.h"
#include "ConstructorDatos/MisionGlobo.h"
#include "ConstructorDatos/MisionInvasion.h"
#include "ConstructorDatos/MisionLogicas.h"
#include "ConstructorDatos/MisionMilicia.h"
#include "ConstructorDatos/MisionPolvorin.h"
#include "ConstructorDatos/MisionBoyas.h"
#include "ConstructorDatos/MisionCardumen.h"
#include "ConstructorDatos/MisionTrinchera.h"
#include "ConstructorDatos/MisionRibera.h"
#include "ConstructorDatos/MisionRecados.h"
#include "ConstructorDatos/MisionRonda.h"
#include "ConstructorDatos/MisionSoldados.h"
#include "ConstructorDatos/MisionSoldadura.h"
#include "ConstructorDatos/MisionTaller.h"
#include "ConstructorDatos/MisionTiro.h"
#include "ConstructorDatos/MisionSenuelos.h"
#include "ConstructorDatos/MisionTrampas.h"
#include "ConstructorDatos/MisionVisores.h"
#include "ConstructorDatos/Ordenes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Copia {
    const char* dir;
    const char* mis;
    // The mission file's own text; null keeps the harbour's.
    std::string (*mision)();
    // Whether the harbour's ground keeps its loading bay; without it the missions that keep the
    // harbour's entities as they were also play on the ground they had.
    bool muelleCarga;
};

std::string TextoMisionKw() { return TextoMisionBaseDemo("KW"); }
std::string TextoMisionPa() { return TextoMisionBaseDemo("PA"); }
std::string TextoMisionPt() { return TextoMisionBaseDemo("PT"); }

std::string TextoMisionCuartelNoche() { return TextoMisionCuartelNocheDemo(true); }
std::string TextoMisionCuartelOscuro() { return TextoMisionCuartelNocheDemo(false); }

// The calibration mission IS: the harbour with no briefing (and, like the harbour, no tutorial and
// no mission logic), so that it plays from its first frame while the first start times it.
std::string TextoMisionCalibracionDemo() {
    std::string t = TextoMisionDemo();
    const std::string briefing = SeccionBriefingPuertoDemo();
    const size_t i = t.find(briefing);
    if (i != std::string::npos) t.replace(i, briefing.size(), ".BRIEFING [ .INICIAL \"\" .PREVIEW \"\" .EVENTOS ( ) ]");
    return t;
}

// The mission ANDEN: the harbour with its patrol PAT1 on the round it first walked, round the edge of
// the platform that looks down on the squad's start and then through the barracks yard.
std::string TextoMisionAndenDemo() {
    std::string t = TextoMisionDemo();
    const std::string inicio = ".ESC PUERTO3 .XYZ ( 500 75 0 ) .ANGULO 180 .ANIMSARGENTO";
    const size_t i = t.find(inicio);
    if (i != std::string::npos)
        t.replace(i, inicio.size(), ".ESC PUERTO1 .XYZ ( 370 100 140 ) .ANGULO 180 .ANIMSARGENTO");
    const std::string ronda = TextoPatrullaPatioDemo();
    const size_t j = t.find(ronda);
    if (j != std::string::npos) t.replace(j, ronda.size(), TextoPatrullaAndenDemo());
    return t;
}

// The mission BATIDA: the harbour whose quay door is left out of the wall segments (ESQU), so that a
// walk may end where it stands; its base file below makes it the store door's twin.
std::string TextoMisionBatidaDemo() {
    std::string t = TextoMisionDemo();
    const std::string puerta = "[ .TOKEN PU_MUELLE .LISTAS ( SELE )";
    const size_t i = t.find(puerta);
    if (i == std::string::npos) return "";
    t.replace(i, puerta.size(), "[ .TOKEN PU_MUELLE .LISTAS ( SELE ESQU )");
    return t;
}

// BATIDA's base file: the store with two of its corners as search points of its own, and the quay's
// door and the store's door paired as the one passage seen from its two sides. Empty data when the
// harbour's base file lacks what it builds on.
std::vector<uint8_t> BaseBatida() {
    std::string t = TextoBaseDemo();
    const size_t almacen = t.find(".SECTORES \"PUERTO01.SEC\"");
    const size_t fin = almacen == std::string::npos ? almacen : t.find(" ]", almacen);
    if (fin == std::string::npos) return {};
    t.insert(fin,
             "\n      # Where a soldier who comes to himself in the store searches.\n"
             "      .PUNTOS_INTERESANTES ( [ .ESC PUERTO2 .XYZ ( 30 30 0 ) ] [ .ESC PUERTO2 .XYZ ( 120 100 0 ) ] )");
    const std::string hermanos = "( TELEFONO_MUELLE TELEFONO_CASETA )";
    const size_t j = t.find(hermanos);
    if (j == std::string::npos) return {};
    t.insert(j + hermanos.size(), " ( PU_MUELLE PU_ALMACEN )");
    return std::vector<uint8_t>(t.begin(), t.end());
}

// The mission SINSILLA: the stable whose horse has no compartment, so no seat for a rider.
std::string TextoMisionSinSillaDemo() {
    std::string t = TextoMisionCuadraDemo();
    const size_t caballo = t.find("  [ .TOKEN CABALLO1 ");
    const size_t a = caballo == std::string::npos ? caballo : t.find("    .HABITACULO [ ", caballo);
    const size_t b = a == std::string::npos ? a : t.find("    .COMPORTAMIENTO ", a);
    if (b == std::string::npos) return "";
    t.erase(a, b - a);
    return t;
}

// The mission SINRUTAS: the station whose rail car's driver names no routes.
std::string TextoMisionSinRutasDemo() {
    std::string t = TextoMisionEstacionDemo();
    const std::string inicio = "ComporConductorRailes [ .RUTAS [ ";
    const size_t a = t.find(inicio);
    const size_t b = a == std::string::npos ? a : t.find(" ) ] ] )", a);
    if (b == std::string::npos) return "";
    t.replace(a, b + 8 - a, "ComporConductorRailes [ ] )");
    return t;
}

// The mission SINPATRULLA: the river bank whose lorry driver's rail patrol names no routes.
std::string TextoMisionSinPatrullaDemo() {
    std::string t = TextoMisionRiberaDemo();
    const std::string inicio = "ComporConductorAleman [ .PATRULLAJE_RAIL [ .RECPATRULLA_RAIL [ .RUTAS (";
    const size_t a = t.find(inicio);
    const size_t b = a == std::string::npos ? a : t.find(" ) ] ) ] ] ]", a);
    if (b == std::string::npos) return "";
    t.replace(a, b + 12 - a, "ComporConductorAleman [ .PATRULLAJE_RAIL [ .RECPATRULLA_RAIL [ ] ] ]");
    return t;
}

// The mission VIGIAMAL: the gunboat whose first soldier is a lookout with a special view of a whole
// turn, which his description refuses.
std::string TextoMisionVigiaMalDemo() {
    std::string t = TextoMisionCanoneraDemo();
    const std::string roles = ".SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0";
    const size_t a = t.find(roles);
    if (a == std::string::npos) return "";
    t.replace(a, roles.size(), ".SOY_FRANCOTIRADOR 0 .SOY_VIGIA 1 .SOY_ARTILLERO 0 .VISTA_ESPECIAL_ANG_DEG 360");
    return t;
}

// The bonus mission PUERTO_B lives in its own folder, as every mission `-Warp` names; the quay's scenes
// in MUELLE, with its crowd person; the basin's in DARSENA, with the harbour's animals; the training
// ground with the whole squad in ENTRENO; the training ground with the small items laid out in
// DEPOSITO; the harbour with its platform patrol in ANDEN; the training ground with soldiers at their
// posts in CUARTEL, and at night with a watchman with and without his flashlight in NOCHE and
// OSCURO, with a gunner and his lookout in CANONES, with a decoy in SENUELO, with a soldier at a
// post node in PUESTO, and with a torturer and his prisoner in TORTURA;
// the training ground with the climbing gear in ESCALADA, over a sea bed to dive to in BUCEO, and with a railing on its
// cliff in ZAMBULLIDA; the training ground with a row of scenery in TALLER, and with the water escape's logic in
// HANGAR; the mounts and the tanks of every kind in CUADRA; the train, the rail tank and the balloon in ESTACION; the
// tank with its crew inside in BLINDADO; the training ground with lures, explosives and thrown things in POLVORIN; the
// enemy lorry and patrol boat on rail patrols and the shark in RIBERA; the drifting sea mine and the goods train with
// its flat car in BOYAS; the harbour with a group waiting on a mission event in AVISO, under the invasion release's
// logic in INVASION, and under the logics of two events that bar each other, of an ending event and of the submarine in
// NOCTURNA, ALMU and SUBMARINO, of a document hunt in DOCUMENTOS, of zone groups in RELEVO, of the rescue in RESCATE
// and of three logics that keep the base behaviour in LOGICA_KW, LOGICA_PA and LOGICA_PT; the harbour with COMANDO
// walked by a script group in GUIADO; the training ground with a safe to crack in ARMERIA; the quay lift rising into
// the yard in ELEVADOR; the training ground with its scenery pieces in a row in ENSERES; the training ground with a
// patrol that comes to look down on its crate in RONDA; a jeep and a time bomb at its tail on the training ground in
// PARQUE; the calibration mission in IS; the training ground with the squad's firearms in TIRO; the powder store with a
// foot trap in TRAMPAS; the motor boat's race round the basin, the harbour's outdoor scenario named EXTERIOR, in
// CARRERA; the harbour under the versus logic in VERSUS; the harbour with piranhas in the basin and fish food in
// COMANDO's pocket in CARDUMEN; the harbour with an allied soldier who takes cover in the yard in TRINCHERA; the
// training ground with a grenadier called to the warehouse window in VENTANAL; the armoury with a door to pick and a
// padlocked door in CERROJO; the harbour with a field east of the yard and a balloon on it in GLOBO; the harbour
// with a group program that drives the main viewer in VISORES; the rescue with the collection's pieces to pick up in
// RY; the training ground with two soldiers seated on the quay's bench by their scripts in BANCO; the harbour with
// a parametric militiaman and his bazooka in MILICIA; the diving ground with a crowd person surfacing by its script in
// BUZO; the harbour with a soldier whose round takes him from the far bank into the water in CHAPUZON; the harbour
// with a docker who puts on a sailor's clothes and walks out in DISFRAZ; the training ground with a dying man on the
// quay in AGONIA; the training ground whose quay gun a bomb blows up in OBUS; the harbour with a soldier
// waiting on the quay for a grenade in METRALLA; the armoury with a fence on the way to its breakable door in ROCE;
// the training ground with ESPIA's uniforms and badge and soldiers of three ranks in INSIGNIA; the training ground
// under a shadow light in FOCOS; the training ground with a Japanese rifleman and sniper in TIRADORES; the training
// ground whose quay shows the warehouse through it in ENLACE; the climbing ground with a window onto a gutter in
// CANALON; the harbour with its tank on the quay in ACCESOS; the training ground without an invasion map and with a
// soldier told to invade in FANTASMA; the harbour whose strip round the warehouse lies in shade in PENUMBRA; the
// climbing ground with a railing on the top of the platform's wall and facades in the loading bay in PRETIL; the
// climbing ground with a ladder
// over the roof's parapet in AZOTEA; the trench's allied soldier unseen until his first order in SIGILO; the
// militia's harbour with a sentry whose script hides his kind for a while in VELO; GUIADO's walk made undetectable
// first in OCULTO; the militia's harbour with a patrol whose script hides its soldiers' kind for a while in MANTO; the
// climbing ground with a roll-up ladder in COMANDO's backpack in ESCALERILLA; the harbour whose store has search points
// and a door paired with the quay's in BATIDA; the powder store with the decoy remote's button on COMANDO's page in
// SENUELOS; the training ground with a whistle, a knife and a mirror carried by the squad in FAENAS; the harbour with a
// soldier leaning out of the warehouse window in ASOMADO; the stable whose horse has no seat in SINSILLA; the station
// whose rail driver has no routes in SINRUTAS; the river bank whose lorry's rail patrol has no routes in SINPATRULLA;
// the depot with the map papers in ESPIA's backpack in LEGAJO; ASOMADO's soldier left on the quay, COMANDO with a
// dummy of his own and a warehouse window onto the quay in ATISBO; the depot with a collectable in ESPIA's backpack in
// RELICARIO; FAENAS with knockable walls, a sentry on the platform, RAVEVUR's narcotics, a bottle behind the squad and
// FRANCOTIRADOR's pistol in ARGUCIAS; the training ground with a slingshot, a mirror to set down and a sea mine off the
// quay's shore in RECADOS; the river bank with an enemy tank on the yard's track in CANONERA; the gunboat whose first
// soldier's special view is out of range in VIGIAMAL; the training ground with ARTIFICIERO's blowtorch and wire
// cutters, the quay's door welded and a soldier with a backpack to rob in SOLDADURA; the harbour with its patrol on the
// far bank, arresting, and its prison beside it in ARRESTO.
const Copia kCopias[] = {{"PUERTO_B", "PUERTO_B", TextoMisionBonoDemo, true},
                         {"MUELLE", "MUELLE", TextoMisionPuenteDemo, false},
                         {"DARSENA", "DARSENA", TextoMisionFortinDemo, false},
                         {"ENTRENO", "ENTRENO", TextoMisionEntrenoDemo, true},
                         {"DEPOSITO", "DEPOSITO", TextoMisionDepositoDemo, true},
                         {"ANDEN", "ANDEN", TextoMisionAndenDemo, true},
                         {"CUARTEL", "CUARTEL", TextoMisionCuartelDemo, true},
                         {"NOCHE", "NOCHE", TextoMisionCuartelNoche, true},
                         {"OSCURO", "OSCURO", TextoMisionCuartelOscuro, true},
                         {"CANONES", "CANONES", TextoMisionCuartelCanonDemo, true},
                         {"SENUELO", "SENUELO", TextoMisionCuartelSenueloDemo, true},
                         {"PUESTO", "PUESTO", TextoMisionPuestoDemo, true},
                         {"TORTURA", "TORTURA", TextoMisionTorturaDemo, true},
                         {"ESCALADA", "ESCALADA", TextoMisionEscaladaDemo, true},
                         {"BUCEO", "BUCEO", TextoMisionBuceoDemo, true},
                         {"ZAMBULLIDA", "ZAMBULLIDA", TextoMisionZambullidaDemo, true},
                         {"TALLER", "TALLER", TextoMisionTallerDemo, true},
                         {"HANGAR", "HANGAR", TextoMisionHangarDemo, true},
                         {"CUADRA", "CUADRA", TextoMisionCuadraDemo, true},
                         {"ESTACION", "ESTACION", TextoMisionEstacionDemo, true},
                         {"BLINDADO", "BLINDADO", TextoMisionBlindadoDemo, true},
                         {"POLVORIN", "POLVORIN", TextoMisionPolvorinDemo, true},
                         {"RIBERA", "RIBERA", TextoMisionRiberaDemo, true},
                         {"BOYAS", "BOYAS", TextoMisionBoyasDemo, true},
                         {"AVISO", "AVISO", TextoMisionAvisoDemo, true},
                         {"INVASION", "INVASION", TextoMisionInvasionDemo, true},
                         {"NOCTURNA", "NOCTURNA", TextoMisionNocturnaDemo, true},
                         {"ALMU", "ALMU", TextoMisionAlmuDemo, true},
                         {"SUBMARINO", "SUBMARINO", TextoMisionSubmarinoDemo, true},
                         {"DOCUMENTOS", "DOCUMENTOS", TextoMisionDocumentosDemo, true},
                         {"RELEVO", "RELEVO", TextoMisionRelevoDemo, true},
                         {"LOGICA_KW", "LOGICA_KW", TextoMisionKw, true},
                         {"LOGICA_PA", "LOGICA_PA", TextoMisionPa, true},
                         {"LOGICA_PT", "LOGICA_PT", TextoMisionPt, true},
                         {"GUIADO", "GUIADO", TextoMisionGuiadoDemo, true},
                         {"RESCATE", "RESCATE", TextoMisionRescateDemo, true},
                         {"ARMERIA", "ARMERIA", TextoMisionArmeriaDemo, true},
                         {"ELEVADOR", "ELEVADOR", TextoMisionElevadorDemo, true},
                         {"ENSERES", "ENSERES", TextoMisionEnseresDemo, true},
                         {"RONDA", "RONDA", TextoMisionRondaDemo, true},
                         {"PARQUE", "PARQUE", TextoMisionParqueDemo, true},
                         {"IS", "IS", TextoMisionCalibracionDemo, true},
                         {"TIRO", "TIRO", TextoMisionTiroDemo, true},
                         {"TRAMPAS", "TRAMPAS", TextoMisionTrampasDemo, true},
                         {"CARRERA", "CARRERA", TextoMisionCarreraDemo, true},
                         {"VERSUS", "VERSUS", TextoMisionVersusDemo, true},
                         {"CARDUMEN", "CARDUMEN", TextoMisionCardumenDemo, true},
                         {"TRINCHERA", "TRINCHERA", TextoMisionTrincheraDemo, true},
                         {"VENTANAL", "VENTANAL", TextoMisionVentanaDemo, true},
                         {"CERROJO", "CERROJO", TextoMisionCerrojoDemo, true},
                         {"GLOBO", "GLOBO", TextoMisionGloboDemo, true},
                         {"VISORES", "VISORES", TextoMisionVisoresDemo, true},
                         {"RY", "RY", TextoMisionTrozosDemo, true},
                         {"BANCO", "BANCO", TextoMisionBancoDemo, true},
                         {"MILICIA", "MILICIA", TextoMisionMiliciaDemo, true},
                         {"BUZO", "BUZO", TextoMisionBuzoDemo, true},
                         {"CHAPUZON", "CHAPUZON", TextoMisionChapuzonDemo, true},
                         {"DISFRAZ", "DISFRAZ", TextoMisionDisfrazDemo, true},
                         {"AGONIA", "AGONIA", TextoMisionAgoniaDemo, true},
                         {"OBUS", "OBUS", TextoMisionObusDemo, true},
                         {"METRALLA", "METRALLA", TextoMisionMetrallaDemo, true},
                         {"ROCE", "ROCE", TextoMisionRoceDemo, true},
                         {"INSIGNIA", "INSIGNIA", TextoMisionInsigniaDemo, true},
                         {"FOCOS", "FOCOS", TextoMisionFocosDemo, true},
                         {"TIRADORES", "TIRADORES", TextoMisionTiradoresDemo, true},
                         {"ENLACE", "ENLACE", TextoMisionEnlaceDemo, true},
                         {"CANALON", "CANALON", TextoMisionCanalonDemo, true},
                         {"ACCESOS", "ACCESOS", TextoMisionAccesosDemo, true},
                         {"FANTASMA", "FANTASMA", TextoMisionFantasmaDemo, true},
                         {"PENUMBRA", "PENUMBRA", nullptr, true},
                         {"PRETIL", "PRETIL", TextoMisionPretilDemo, true},
                         {"AZOTEA", "AZOTEA", TextoMisionAzoteaDemo, true},
                         {"SIGILO", "SIGILO", TextoMisionSigiloDemo, true},
                         {"VELO", "VELO", TextoMisionVeloDemo, true},
                         {"OCULTO", "OCULTO", TextoMisionOcultoDemo, true},
                         {"MANTO", "MANTO", TextoMisionMantoDemo, true},
                         {"ESCALERILLA", "ESCALERILLA", TextoMisionEscalerillaDemo, true},
                         {"BATIDA", "BATIDA", TextoMisionBatidaDemo, true},
                         {"SENUELOS", "SENUELOS", TextoMisionSenuelosDemo, true},
                         {"FAENAS", "FAENAS", TextoMisionFaenasDemo, true},
                         {"ASOMADO", "ASOMADO", TextoMisionAsomadoDemo, true},
                         {"SINSILLA", "SINSILLA", TextoMisionSinSillaDemo, true},
                         {"SINRUTAS", "SINRUTAS", TextoMisionSinRutasDemo, true},
                         {"SINPATRULLA", "SINPATRULLA", TextoMisionSinPatrullaDemo, true},
                         {"LEGAJO", "LEGAJO", TextoMisionLegajoDemo, true},
                         {"ATISBO", "ATISBO", TextoMisionAtisboDemo, true},
                         {"LASTRE", "LASTRE", TextoMisionLastreDemo, true},
                         {"PASADA", "PASADA", TextoMisionPasadaDemo, true},
                         {"RELICARIO", "RELICARIO", TextoMisionRelicarioDemo, true},
                         {"ARGUCIAS", "ARGUCIAS", TextoMisionArguciasDemo, true},
                         {"RECADOS", "RECADOS", TextoMisionRecadosDemo, true},
                         {"CANONERA", "CANONERA", TextoMisionCanoneraDemo, true},
                         {"VIGIAMAL", "VIGIAMAL", TextoMisionVigiaMalDemo, true},
                         {"SOLDADURA", "SOLDADURA", TextoMisionSoldaduraDemo, true},
                         {"ARRESTO", "ARRESTO", TextoMisionArrestoDemo, true}};
// The copies whose outdoor scenario is named EXTERIOR in every text file of the folder.
const char* const kConExterior[] = {"CARRERA"};
// The copies whose harbour ground is a sector of their own.
struct SectorPropio {
    const char* dir;
    bool (*sector)(std::vector<uint8_t>&, std::string&);
};
const SectorPropio kSectoresPropios[] = {{"GLOBO", SectorPuertoConCampoDemo}, {"PENUMBRA", SectorPuertoSombraDemo}};
// The copies whose picture is their own, drawn from their own ground on a larger canvas: the files
// of the scenario's picture keep their names in the copy's folder. Empty data: it could not be made.
std::vector<uint8_t> TilesCampo() {
    const FicheroTilesEscrito f = FicheroTilesCampoDemo();
    return f.puntosVista.empty() ? std::vector<uint8_t>{} : EscribeFicheroTiles(f);
}
std::vector<uint8_t> EscenaCampo() {
    const LienzoPuerto& l = kLienzoCampoDemo;
    return EscribeEscena(EscenaDemo(2, l.ancho, l.alto, l.bajada));
}
std::vector<uint8_t> AguaCampo() { return EscribeAgua(AguaDemo(false, kLienzoCampoDemo.bajada)); }
std::vector<uint8_t> AguaSustitutaCampo() { return EscribeAgua(AguaDemo(true, kLienzoCampoDemo.bajada)); }
struct FicheroPropio {
    const char* dir;
    const char* nombre;
    std::vector<uint8_t> (*datos)();
};
const FicheroPropio kFicherosPropios[] = {{"GLOBO", "PUERTO1.FCD", TilesCampo},
                                          {"GLOBO", "PUERTO1.ESC", EscenaCampo},
                                          {"GLOBO", "PUERTO1.H2O", AguaCampo},
                                          {"GLOBO", "PUERTO1_SUST.H2O", AguaSustitutaCampo},
                                          {"BATIDA", "PUERTO.BAS", BaseBatida}};
const char* const kOrigen = "PUERTO";

bool LeeFichero(const fs::path& ruta, std::vector<uint8_t>& datos) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    datos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// A file named after the mission ("PUERTO.MIS", "PUERTO_Objetivos.txt") takes the new name.
std::string Renombra(const std::string& nombre, const char* mis) {
    const std::string origen = kOrigen;
    if (nombre.compare(0, origen.size(), origen) != 0 || nombre.size() == origen.size()) return nombre;
    const char siguiente = nombre[origen.size()];
    if (siguiente != '.' && siguiente != '_') return nombre;
    return mis + nombre.substr(origen.size());
}

int PasoMisionesCopia(const std::string& dir) {
    const fs::path origen = fs::path(dir) / "DATA" / "MISIONES" / kOrigen;
    std::error_code e;
    if (!fs::is_directory(origen, e)) return 1;
    std::vector<fs::path> ficheros;
    for (const auto& f : fs::directory_iterator(origen, e))
        if (f.is_regular_file()) ficheros.push_back(f.path());
    std::sort(ficheros.begin(), ficheros.end());
    for (const Copia& c : kCopias) {
        // "Manual_libreta_000_" + name + ".GRL" must fit the archive's 35-character names.
        if (std::string(c.mis).size() > 12) {
            std::fprintf(stderr, "kstv2datos: mission name %s is longer than 12 characters\n", c.mis);
            return 1;
        }
        for (const fs::path& f : ficheros) {
            std::vector<uint8_t> datos;
            if (!LeeFichero(f, datos)) return 1;
            const std::string nombre = f.filename().string();
            if (c.mision && nombre == std::string(kOrigen) + ".MIS") {
                const std::string t = c.mision();
                // A writer that did not find what it builds on gives no text: no empty mission.
                if (t.empty()) {
                    std::fprintf(stderr, "kstv2datos: mission %s: its text could not be built\n", c.mis);
                    return 1;
                }
                datos.assign(t.begin(), t.end());
            }
            const std::string extension = f.extension().string();
            if (std::find_if(std::begin(kConExterior), std::end(kConExterior),
                             [&](const char* d) { return std::string(d) == c.dir; }) != std::end(kConExterior) &&
                (extension == ".MIS" || extension == ".BAS" || extension == ".TXT")) {
                const std::string t = ConEscenarioExterior(std::string(datos.begin(), datos.end()));
                datos.assign(t.begin(), t.end());
            }
            if (!c.muelleCarga && nombre == std::string(kOrigen) + "00.SEC") {
                std::string error;
                if (!SectorPuertoSinMuelleCargaDemo(datos, error)) {
                    std::fprintf(stderr, "kstv2datos: %s: %s\n", nombre.c_str(), error.c_str());
                    return 1;
                }
            }
            for (const SectorPropio& p : kSectoresPropios) {
                if (std::string(p.dir) != c.dir || nombre != std::string(kOrigen) + "00.SEC") continue;
                std::string error;
                datos.clear();
                if (!p.sector(datos, error)) {
                    std::fprintf(stderr, "kstv2datos: %s: %s\n", nombre.c_str(), error.c_str());
                    return 1;
                }
            }
            for (const FicheroPropio& p : kFicherosPropios) {
                if (std::string(p.dir) != c.dir || nombre != p.nombre) continue;
                datos = p.datos();
                if (datos.empty()) {
                    std::fprintf(stderr, "kstv2datos: mission %s: %s could not be built\n", c.mis, nombre.c_str());
                    return 1;
                }
            }
            const std::string destino = dir + "/DATA/MISIONES/" + c.dir + "/";
            if (!EscribeFicheroDatos(destino + nombre, datos.data(), datos.size())) return 1;
            const std::string renombrado = Renombra(nombre, c.mis);
            if (renombrado != nombre && !EscribeFicheroDatos(destino + renombrado, datos.data(), datos.size()))
                return 1;
        }
        // The interface's files named after the mission: the notebook's pictures and the collection.
        for (const char* prefijo : {"Manual_libreta_000_", "TROZOS_"}) {
            const fs::path f = fs::path(dir) / "DATA" / "INTERFAZ" / (std::string(prefijo) + kOrigen + ".GRL");
            std::vector<uint8_t> datos;
            if (!fs::exists(f, e)) continue;
            if (!LeeFichero(f, datos)) return 1;
            const std::string destino = dir + "/DATA/INTERFAZ/" + prefijo + c.mis + ".GRL";
            if (!EscribeFicheroDatos(destino, datos.data(), datos.size())) return 1;
        }
    }
    return 0;
}

const bool g_paso = RegistraPasoDemo({"missions on the harbour's map", 99, PasoMisionesCopia});

} // namespace
