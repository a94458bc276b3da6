// The string-table writer and the demo's texts.
#include "ConstructorDatos/EscritorTablaCadenas.h"

#include "ConstructorDatos/CadenasMotivos.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <utility>

bool TextoTablaCadenas(const std::vector<EntradaCadena>& entradas, std::string& salida) {
    salida.clear();
    for (const EntradaCadena& e : entradas) {
        if (e.id.size() != 4 || e.texto.size() > 255 || e.texto.find_first_of("\r\n#") != std::string::npos)
            return false;
        // Trailing blanks would be taken off when read.
        if (!e.texto.empty() && e.texto.back() == ' ') return false;
        salida += e.id + " " + e.texto + "\r\n";
    }
    return true;
}

const std::vector<EntradaCadena>& CadenasDemo() {
    // Windows-1252: \xE1 a acute, \xE9 e acute, \xED i acute, \xF3 o acute, \xFA u acute,
    // \xF1 n tilde, \xBF inverted question mark.
    static const std::vector<EntradaCadena> cadenas = {
        {"PBAJ", "Calidad baja"},
        {"PMED", "Calidad media"},
        {"PALT", "Calidad alta"},
        {"DIFF", "F\xE1"
                 "cil"},
        {"DIFN", "Normal"},
        {"DIFD", "Dif\xED"
                 "cil"},
        {"JUGA", "Jugar"},
        {"OBJE", "Objetivos"},
        {"SOBJ", "Objetivos secundarios"},
        {"OPIS", "Pistas"},
        {"OPCI", "Opciones"},
        {"SALI", "Salir"},
        {"CARG", "Cargar partida"},
        {"GRAB", "Grabar partida"},
        {"SEGU", "\xBFSeguro que quieres salir?"},
        {"SIIS", "S\xED"},
        {"NONO", "No"},
        {"NMIS", "No se pudo cargar la misi\xF3n"},
        // Notices about files; each "%s" is a file name or a reason, in the code's order.
        {"NPGE", "No se puede escribir la partida %s"},
        {"NGPA", "No se puede grabar la partida en %s: %s"},
        {"NCPA", "No se puede cargar la partida %s: %s"},
        {"NTUT", "Falta la repetici\xF3n del tutorial %s"},
        {"NGRB", "No se puede crear la grabaci\xF3n %s"},
        {"NSOB", " \xBF El fichero ya existe sobreescribirlo ?"},
        {"NPCG", "No se puede escribir el punto de control de la grabaci\xF3n"},
        {"NNOM", "Nombre rechazado: %s"},
        {"NLIB", "No se pudo cargar %s"},
        {"NILE", "No se pudo leer %s; se guarda como %s"},
        {"NILA", "No se pudo leer %s ni apartarlo"},
        {"NESC", "No se puede escribir %s: no se guardar\xE1n las opciones ni los perfiles"},
        {"NPCK", "No se pudo montar el archivo %s: %s"},
        {"NMAP", "%s no es una configuraci\xF3n de teclas"},
        {"NSEC", "Fichero de sectores %s: %s"},
        {"NFES", "Fichero de escena %s: %s"},
        {"NLCO", "l\xEDnea %s, columna %s"},
        {"NPOS", "posici\xF3n %s"},
        {"VOLU", "Volumen"},
        {"MUSI", "M\xFAsica"},
        {"EFEC", "Efectos"},
        {"RESO", "Resoluci\xF3n"},
        {"TECL", "Configuraci\xF3n de teclas"},
        {"CAMP", "Campa\xF1"
                 "a"},
        // The menus: the main menu's choices and the screens' titles.
        {"SPLA", "Un jugador"},
        {"MPLY", "Multijugador"},
        {"OPTI", "Opciones"},
        {"CRED", "Cr\xE9"
                 "ditos"},
        {"EXIT", "Salir"},
        {"MMAI", "Men\xFA principal"},
        {"MPLA", "Jugadores"},
        {"MMIS", "Misiones"},
        {"MSGA", "Grabar partida"},
        {"MSDA", "Cargar partida"},
        {"MING", "Men\xFA de juego"},
        {"MOPT", "Opciones"},
        {"MOPV", "Opciones de v\xED"
                 "deo"},
        {"MOPS", "Opciones de sonido"},
        {"MOPJ", "Opciones de juego"},
        // The options screens: resolutions, detail levels, the video options' accept button.
        {"R640", "640 x 480"},
        {"R800", "800 x 600"},
        {"R024", "1024 x 768"},
        {"R280", "1280 x 1024"},
        {"DET0", "Detalle m\xEDnimo"},
        {"DET1", "Detalle bajo"},
        {"DET2", "Detalle medio"},
        {"DET3", "Detalle m\xE1ximo"},
        {"MVOK", "Aceptar"},
        // The mission file list's start button.
        {"STAR", "Empezar"},
        // The tutorial list: the entry that starts from the first, then one per tutorial.
        {"TUXX", "Desde el principio"},
        {"TU01", "Tutorial 1"},
        {"TU02", "Tutorial 2"},
        {"TU03", "Tutorial 3"},
        {"TU04", "Tutorial 4"},
        {"TU05", "Tutorial 5"},
        {"TU06", "Tutorial 6"},
        {"TU07", "Tutorial 7"},
        {"TU08", "Tutorial 8"},
        {"TU09", "Tutorial 9"},
        {"TU10", "Tutorial 10"},
        {"TU11", "Tutorial 11"},
        {"TU12", "Tutorial 12"},
        {"TU13", "Tutorial 13"},
        {"TU14", "Tutorial 14"},
        {"TU15", "Tutorial 15"},
        {"TU16", "Tutorial 16"},
        // The keyboard configuration: key capture, a letter in use, a key that is not a letter.
        {"PKEY", "Pulsa una letra"},
        {"UKEY", "Esa letra ya se usa. \xBF"
                 "Cambiarlas?"},
        {"IKEY", "Solo valen las letras de la A a la Z"},
        {"MJRE", "Jugador en red"},
        {"MCON", "Conexi\xF3n"},
        {"MSES", "Sesiones"},
        {"MCSE", "Misiones en red"},
        {"MFPV", "Partida por equipos"},
        {"MFPC", "Partida cooperativa"},
        // Player ranks by points.
        {"R000", "Recluta"},
        {"R002", "Soldado"},
        {"R003", "Cabo"},
        {"R004", "Sargento"},
        {"R005", "Brigada"},
        {"R006", "Alf\xE9rez"},
        {"R007", "Teniente"},
        {"R008", "Capit\xE1n"},
        {"R009", "Comandante"},
        {"R010", "Coronel"},
        {"R011", "General"},
        // The name of a facade under the cursor.
        {"FACH", "Fachada"},
        // The name of a wall that can be knocked on under the cursor.
        {"PAGO", "Pared"},
        // The profile made on the first run, and the campaign's mission titles.
        {"DEFA", "JUGADOR"},
        // The players and campaign missions screens and the mission-end screens.
        {"NUSE", "Nuevo jugador"},
        {"UNUS", "Sin usar"},
        // The yes/no question of deleting a profile, leaving or restarting a mission, overwriting a slot.
        {"CONF", "\xBF"
                 "Est\xE1s seguro?"},
        // The network exchange pop-ups: the waiting proposal and the request.
        {"PDCA", "Esperando respuesta a la propuesta de intercambio"},
        {"PDIN", "Otro jugador propone un intercambio de objetos"},
        {"KERR", "Esa clave no abre ninguna misi\xF3n"},
        // The first start's timing of the machine, on the dark loading screen.
        {"MPER", "Midiendo la velocidad del equipo: espera unos segundos"},
        {"PREV", "PR\xD3XIMA"},
        {"PROM", "Ascenso"},
        {"CONT", "Continuar"},
        {"MT01", "El puerto"},
        {"MT02", "El puerto de noche"},
        {"MT03", "El puente"},
        {"MT04", "El fort\xEDn"},
        {"MT05", "El campamento nevado"},
        {"MT06", "El campo de entrenamiento"},
        {"MT07", "El rescate"},
        {"MT08", "El dep\xF3sito"},
        // The texts of the end-of-mission screens.
        {"IT00", "Falta acabar con los objetivos antes de huir"},
        {"IT01", "Algunos han escapado, pero no todos"},
        {"IT02", "Ha muerto un hombre imprescindible"},
        {"IT03", "Todos los hombres imprescindibles han ca\xED"
                 "do"},
        {"IT04", "Falta subir al veh\xED"
                 "culo de huida"},
        {"IT05", "Misi\xF3n fracasada"},
        {"IT06", "El veh\xED"
                 "culo de huida ha sido destruido"},
        {"IT07", "Misi\xF3n cumplida"},
        {"IT08", "Misi\xF3n cumplida con honores"},
        {"IT09", "Misi\xF3n cumplida por los pelos"},
        {"IT10", "Se acab\xF3 el tiempo"},
        // The network connections offered.
        {"CIPX", "Red IPX"},
        {"CTCL", "TCP/IP en la red local"},
        {"CTCI", "TCP/IP a una direcci\xF3n"},
        {"NODI", "No disponible"},
        // The network game's notices and its missions' titles.
        {"ECON", "No se pudo establecer la conexi\xF3n"},
        {"VJUI", "Versi\xF3n del juego incompatible"},
        {"ESPL", "Esperando a los dem\xE1s jugadores"},
        {"ESMU", "Un jugador no responde. Pulsa Escape cinco veces para salir"},
        {"COLO", "Conexi\xF3n perdida"},
        {"GAPA", "Juego en pausa"},
        {"CCHA", "Mensaje:"},
        {"NQLO", "No hay una partida r\xE1pida com\xFAn"},
        {"AJSC", "Hay jugadores sin personaje"},
        {"NTAE", "Hay personajes sin jugador"},
        {"ANJS", "No se puede unir a esta sesi\xF3n"},
        {"EMPE", "Empezar"},
        {"RALI", "Bando aliado"},
        {"RALE", "Bando enemigo"},
        {"ALOM", "Enfrentamiento"},
        {"BALI", "Aliado"},
        {"BALE", "Enemigo"},
        {"IPIN", "Direcci\xF3n no v\xE1lida"},
        // The panel buttons' help texts.
        {"HOJO", "Ver lo que ve un enemigo"},
        {"HMAP", "Mapa"},
        {"HCMR", "C\xE1mara"},
        {"HCDN", "Cuaderno"},
        {"HINT", "Ayuda"},
        {"HCUC", "Cuchillo"},
        {"HPIS", "Pistola"},
        {"HBUZ", "Traje de buzo"},
        {"HAGA", "Agacharse"},
        {"HLEV", "Levantarse"},
        {"HAGM", "Agacharse todos"},
        {"HLEM", "Levantarse todos"},
        {"HAYL", "Agacharse o levantarse"},
        {"HLAT", "Lata de comida"},
        {"MR01", "El puerto (cooperativa)"},
        {"MR02", "El puerto (versus)"},
        // The binocular window's lines about a soldier: rank, weapon in hand, may he leave his post.
        {"RANG", "Rango"},
        {"RSOL", "Soldado"},
        {"RCAB", "Cabo"},
        {"ROFI", "Oficial"},
        {"ARMA", "Arma"},
        {"ANUL", "Ninguna"},
        {"ARMZ", "Metralleta"},
        {"APIS", "Pistola"},
        {"A2PI", "Dos pistolas"},
        {"AFUS", "Fusil"},
        {"ARIF", "Rifle de precisi\xF3n"},
        {"ABAZ", "Bazooka"},
        {"AARP", "Arp\xF3n"},
        {"AGRA", "Granadas"},
        {"SASI", "Deja su puesto"},
        {"SSAL", "S\xED"},
        {"NSAL", "No"},
    };
    return cadenas;
}

int EscribeCadenasDemo(const std::string& dir) {
    std::string texto;
    std::vector<EntradaCadena> cadenas = CadenasDemo();
    for (EntradaCadena& e : CadenasMotivos()) cadenas.push_back(std::move(e));
    if (!TextoTablaCadenas(cadenas, texto)) return 1;
    texto = "# Textos de la demo\r\n" + texto;
    return EscribeFicheroDatos(dir + "/DATA/STR/GLOBAL.STR", texto) ? 0 : 1;
}

namespace {
int OrdenCadenas(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos cadenas DIR\n");
        return 2;
    }
    return EscribeCadenasDemo(argv[0]);
}
const bool g_orden =
    RegistraOrdenDatos({"cadenas", "DIR: writes the demo's DATA/STR/GLOBAL.STR below DIR", OrdenCadenas});
const bool g_paso = RegistraPasoDemo({"string table", 10, EscribeCadenasDemo});
} // namespace
