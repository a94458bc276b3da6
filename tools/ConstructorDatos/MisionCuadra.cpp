// The stable CUADRA: the harbour with a horse and an elephant that the squad rides, the yard's tank
// copied once for each other kind of tank, and a Japanese lorry; their figures' representations.
#include "ConstructorDatos/MisionCuadra.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// TEXT's entity TOKEN (from its opening to the line closing its behaviour), or empty.
std::string Entidad(const std::string& texto, const std::string& token, const std::string& fin) {
    const std::string inicio = "  [ .TOKEN " + token + " ";
    const size_t a = texto.find(inicio);
    const size_t b = a == std::string::npos ? a : texto.find(fin, a);
    if (b == std::string::npos) return {};
    return texto.substr(a, b + fin.size() - a);
}

// Replaces the first FROM in T by TO; false when there is none.
bool Cambia(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

struct Tanque {
    const char* token;
    const char* tipo;
    const char* anim;
    int x, y;
};

// One tank of each further kind in a row along the yard's south side, facing east.
const Tanque kTanques[] = {{"TIGER1", "TANQUE_TIGER", "TIGER.ANI", 450, 720},
                           {"T18_1", "TANQUE_T18", "T18.ANI", 550, 720},
                           {"SDK1", "TANQUE_SDK", "SDK.ANI", 650, 720},
                           {"TANKE97_1", "TANQUE_97", "TANKE97.ANI", 750, 720},
                           {"ANFIBIO1", "TANQUE_ANFIBIO", "ANFIBIO.ANI", 850, 720}};

std::string TextoTanques() {
    const std::string tanque = Entidad(TextoBichosDemo(), "TANQUE1", "      .ESTROPEADO 0 ] ) ]\n");
    if (tanque.empty()) return {};
    std::string r;
    for (const Tanque& k : kTanques) {
        std::string t = tanque;
        if (!Cambia(t, ".TOKEN TANQUE1 ", std::string(".TOKEN ") + k.token + " ") ||
            !Cambia(t, ".XYZ ( 650 560 0 )", ".XYZ ( " + std::to_string(k.x) + " " + std::to_string(k.y) + " 0 )") ||
            !Cambia(t, ".ANIM TANQUE.ANI", std::string(".ANIM ") + k.anim) ||
            !Cambia(t, ".TIPO TANQUE_PANZER", std::string(".TIPO ") + k.tipo))
            return {};
        r += t;
    }
    return r;
}

// The lorry of the Japanese kind, west of the yard's tank.
std::string TextoCamionJapo() {
    std::string t = Entidad(TextoBichosDemo(), "CAMION1", "      .DESAPARECE_AL_MORIR 0 ] ) ]\n");
    if (!Cambia(t, ".TOKEN CAMION1 ", ".TOKEN CAMION_JAPO1 ") ||
        !Cambia(t, ".XYZ ( 300 400 0 ) ]", ".XYZ ( 400 560 0 ) ] .ANGULO 0") ||
        !Cambia(t, ".ANIM CAMION.ANI", ".ANIM CAMION_JAPO.ANI") || !Cambia(t, ".ES_TIPO_JAPO 0", ".ES_TIPO_JAPO 1"))
        return {};
    return t;
}

// A ridden animal: a compartment with the rider's seat on its back, the animal motor, the animal
// animator of its kind and the behaviour that turns the rider's keys into the motor's moves.
std::string Montura(const std::string& token, const std::string& clase, const std::string& tipo,
                    const std::string& anim, const std::string& recepcion, int x, int y, int radio, int altura) {
    const std::string vol =
        "( Cilindro [ .RADIO " + std::to_string(radio) + " .ALTURA " + std::to_string(altura) + " ] )";
    return "  [ .TOKEN " + token + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " +
           std::to_string(y) + " 0 ) ] .ANGULO 0 .BANDO NEUTRAL .VIDA 300\n" +
           "    .MOTOR ( MotorAnimal [ .VELANGULARMAX 4 .ACELANGULAR 0.5 .VELMAX 4 .ACEL 0.2 .MANIOBRABILIDAD 0.5 ] "
           ")\n" +
           "    .VOLCOLISION " + vol +
           " .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .CONTENEDOR 1\n" +
           "    .ANIMADOR ( AnimadorAnimal" + clase + " [ .ANIM " + anim + " .VOL " + vol + " ] )\n" +
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO .PUNTOS ( [ .POS ( 0 -" + std::to_string(radio + 10) +
           " 0 ) .ASIENTO 0 ] ) ]\n" + "    .HABITACULO [ .TIPO " + tipo +
           " .FLAGS ( USA_SALIDA_DEFECTO ) .POS_DEFECTO_SALIDA ( 0 -" + std::to_string(radio + 20) +
           " 0 ) .ANG_DEFECTO_SALIDA 270\n" +
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 " +
           std::to_string(altura) +
           " ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ] ) ]\n"
           "    .COMPORTAMIENTO ( Compor" +
           clase + " [ .VEL [ .MARCHA_ATRAS 1 .NORMAL 3 .GIRO 3 ] .TIPO_RECEPCION_IMPACTO " + recepcion +
           "\n      .RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO " + tipo + " ] .GESTOR_PASAJEROS [ ] ] ) ]\n";
}

std::string TextoMonturas() {
    return "  # A horse and an elephant in the yard west and east of the tank, facing east.\n" +
           Montura("CABALLO1", "Caballo", "CABALLO", "CABALLO.ANI", "EXACTO", 560, 600, 15, 40) +
           Montura("ELEFANTE1", "Elefante", "ELEFANTE", "ELEFANTE.ANI", "ENERGIA", 760, 600, 25, 70);
}

// The figures: the tanks and the lorry wear the yard's, bound by their own kinds' binders; the
// mounts the four-legged animals' figure.
int PasoRepresentacionesCuadra(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    struct Rep {
        const char* fichero;
        const char* figura;
        const char* filtro;
    };
    const Rep reps[] = {{"TIGER.ANI", "TANQUE.ABI", "TIGER"},
                        {"T18.ANI", "TANQUE.ABI", "T18"},
                        {"SDK.ANI", "SDK.ABI", "SDK"},
                        {"TANKE97.ANI", "TANQUE.ABI", "TANKE97"},
                        {"ANFIBIO.ANI", "TANQUE.ABI", "ANFIBIO"},
                        {"CAMION_JAPO.ANI", "CAMION.ABI", "CAMION_JAPO"},
                        {"CABALLO.ANI", "PERRO.ABI", "CABALLO"},
                        {"ELEFANTE.ANI", "PERRO.ABI", "ELEFANTE"}};
    // The light tank's figure: hull, turret and gun and four road wheels a side, the right-hand
    // ones named as that kind's binder looks for them.
    DescripcionFigura sdk;
    sdk.materiales = {"Casco", "OrugaIzq", "OrugaDer"};
    sdk.huesos = {"carroceria", "torreta", "cannon_base", "cannon_tubo"};
    sdk.posiciones = {{0, 0, 0}, {0, 0, 30}, {15, 0, 34}, {40, 0, 34}};
    sdk.materialHueso = {0, 0, 0, 0};
    for (const char* lado : {"rueda_dch0", "rueda_izq0"})
        for (int i = 1; i <= 4; i++) {
            const bool izq = lado[6] == 'i';
            sdk.huesos.push_back(lado + std::to_string(i));
            sdk.posiciones.push_back({float(50 - 20 * i), izq ? 20.0f : -20.0f, 8.0f});
            sdk.materialHueso.push_back(izq ? 1 : 2);
        }
    sdk.animaciones = {{"QUIETO", 1}};
    const std::vector<uint8_t> modelo = EscribeModelo(ModeloFigura(sdk));
    if (!EscribeFicheroDatos(carpeta + "ABI/SDK.ABI", modelo.data(), modelo.size())) return 1;
    for (const Rep& r : reps) {
        DescripcionRepresentacion d;
        d.figraf = r.figura;
        d.filtro = r.filtro;
        d.listas.push_back({"", {".SEC QUIETO"}});
        if (!EscribeFicheroDatos(carpeta + r.fichero, TextoRepresentacion(d))) return 1;
    }
    return 0;
}

// The stable's rides (a -Mensajes file): COMANDO rides the horse east and ESPIA the elephant east,
// turning left, until it stands against the amphibious tank; both get off. Then COMANDO drives
// the Tiger east along the row of tanks, shunting the three next to it.
const char* const kPaseosCuadra =
    "# COMANDO rides CABALLO1 east and ESPIA rides ELEFANTE1 east, turning left; both get off.\n"
    "# Then COMANDO drives TIGER1 east along the row of tanks.\n"
    "10 SUBE COMANDO CABALLO1\n"
    "10 SUBE ESPIA ELEFANTE1\n"
    "20 MENSAJE CABALLO1 16\n"
    "20 MENSAJE ELEFANTE1 16\n"
    "25 TECLAS CABALLO1 ADELANTE\n"
    "25 TECLAS ELEFANTE1 ADELANTE IZQUIERDA\n"
    "85 TECLAS CABALLO1 -\n"
    "85 TECLAS ELEFANTE1 -\n"
    "90 MENSAJE CABALLO1 18\n"
    "90 MENSAJE ELEFANTE1 18\n"
    "120 BAJA COMANDO\n"
    "120 BAJA ESPIA\n"
    "140 SUBE COMANDO TIGER1\n"
    "300 MENSAJE TIGER1 16\n"
    "305 TECLAS TIGER1 ADELANTE\n"
    "345 TECLAS TIGER1 -\n"
    "350 MENSAJE TIGER1 18\n";

int PasoCuadra(const std::string& dir) {
    if (PasoRepresentacionesCuadra(dir)) return 1;
    return EscribeFicheroDatos(dir + "/DATA/PRUEBAS/CUADRA.MSJ", kPaseosCuadra) ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"the stable's representations and rides", 61, PasoCuadra});

} // namespace

std::string TextoMisionCuadraDemo() {
    std::string t = TextoMisionDemo();
    // COMANDO and ESPIA may also drive tanks and ride horses and elephants.
    for (const char* token : {"COMANDO", "ESPIA"}) {
        const size_t b = t.find(std::string("  [ .TOKEN ") + token + " ");
        const std::string puede = ".PUEDE_CONDUCIR ( CAMION WILLIS MONTA )";
        const size_t c = b == std::string::npos ? b : t.find(puede, b);
        if (c == std::string::npos) return {};
        t.replace(c, puede.size(), ".PUEDE_CONDUCIR ( CAMION WILLIS TANQUE CABALLO ELEFANTE MONTA )");
    }
    // They go into the entity list before the yard's tank.
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    const std::string tanques = TextoTanques(), camion = TextoCamionJapo();
    if (tanques.empty() || camion.empty()) return {};
    t.insert(i, TextoMonturas() + tanques + camion);
    return t;
}
