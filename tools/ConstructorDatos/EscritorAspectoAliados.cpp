// The squad told apart: each allied character's own figure (clothes, headgear, build; the dog's on
// four legs) and its own portrait, both unlike the enemy side's green uniform, and the campaign
// missions' squad members dressed in them.
#include "ConstructorDatos/EscritorMisiones.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "ConstructorDatos/RetratosAliados.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool LeeTexto(const std::string& ruta, std::string& texto) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    texto.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// The human figure in the ally's clothes: the jacket and trousers in its colour, its headgear in
// place of the helmet, the body widened or narrowed by its build.
DescripcionFigura FiguraAliado(const AspectoAliado& a) {
    DescripcionFigura f = FiguraHumanoDemo();
    f.colores[1] = a.ropa;
    f.colores[3] = a.tocado;
    for (auto& p : f.piezas) {
        if (p.material == 1 && (p.hueso == 0 || p.hueso == 2)) p.medida[1] *= a.anchura;
        if (p.hueso != 3 || p.material != 3) continue;
        switch (a.forma) {
            case Tocado::Boina: p.pos[2] = 54, p.medida = {5.5f, 5, 2.5f}, p.pos[1] = 1; break;
            case Tocado::Gorra: p.pos[2] = 54, p.medida = {6.5f, 4, 3}, p.pos[0] = 1.5f; break;
            case Tocado::Casco: p.pos[2] = 52, p.medida = {6, 6, 7}; break;
            case Tocado::Pelo: p.pos = {-1.5f, 0, 46}, p.medida = {3, 4, 12}; break;
            case Tocado::Capucha: p.pos[2] = 45, p.medida = {5, 5, 14}; break;
            case Tocado::Orejas: break;
        }
    }
    return f;
}

// The portrait's head: the face, the headgear and the collar of the clothes; it has the aspects of
// the plain head (CARA.FAC). Sized for the panel's face slot, a third of the figure's scale, the
// collar no broader than the slot however broad the build.
DescripcionFigura CaraAliado(const AspectoAliado& a) {
    DescripcionFigura d;
    d.huesos = {"Cabeza", "Mandibula", "Parpados"};
    d.animaciones = {{"HABLAR", 6}, {"PARPADEAR", 4}, {"QUIETO", 8}};
    d.materiales = {"Piel", "Ropa", "Tocado"};
    d.colores = {a.piel, a.ropa, a.tocado};
    using Pieza = DescripcionFigura::Pieza;
    const float e = 0.35f, hombros = (6.0f + 3.0f * (a.anchura - 1.0f)) * e;
    d.posiciones = {{0, 0, 0}, {e, 0, 4 * e}, {4 * e, 0, 11 * e}};
    d.sombra = 0.0f;
    if (a.forma == Tocado::Orejas) {
        // The dog: its collar, a furred head with a muzzle on the jaw, dark nose and hanging ears.
        d.piezas = {Pieza{0, {0, 0, 0}, {4 * e, hombros, 2 * e}, 1},
                    Pieza{0, {0, 0, 2 * e}, {5 * e, 5 * e, 12 * e}, 0},
                    Pieza{1, {2 * e, 0, 0}, {4 * e, 3 * e, 4 * e}, 0},
                    Pieza{1, {6 * e, 0, 3 * e}, {e, 1.5f * e, 1.5f * e}, 2},
                    Pieza{2, {2 * e, 0, 0}, {e, 4 * e, e}, 0},
                    Pieza{0, {0, 5.5f * e, 5 * e}, {2 * e, e, 9 * e}, 2},
                    Pieza{0, {0, -5.5f * e, 5 * e}, {2 * e, e, 9 * e}, 2}};
        return d;
    }
    d.piezas = {Pieza{0, {0, 0, 0}, {6 * e, hombros, 4 * e}, 1}, Pieza{0, {0, 0, 4 * e}, {5 * e, 5 * e, 12 * e}, 0},
                Pieza{1, {e, 0, 4 * e}, {4 * e, 4 * e, 3 * e}, 0}, Pieza{2, {4 * e, 0, 11 * e}, {e, 4 * e, e}, 0},
                Pieza{0,
                      {0, 0, (a.forma == Tocado::Casco ? 13.0f : 15.0f) * e},
                      {6 * e, 6 * e, (a.forma == Tocado::Casco ? 5.0f : 3.0f) * e},
                      2}};
    return d;
}

// The animations the dog plays as a squad member, by the names its walker and animator ask for:
// standing, its gaits and turns, swimming, hops and falls, being hurt and dying.
bool AnimacionPerro(const std::string& nombre) {
    static const char* const kNombres[] = {"QUIETO_DE_PIE",
                                           "ANDAR",
                                           "CORRER",
                                           "CORRER_FRENADA",
                                           "QUIETO_GIRO_90_DRH",
                                           "QUIETO_GIRO_90_IZQ",
                                           "QUIETO_GIRO_180_DRH",
                                           "QUIETO_GIRO_180_IZQ",
                                           "COMIENZA_ANDAR_GIRO_90_DRH",
                                           "COMIENZA_ANDAR_GIRO_90_IZQ",
                                           "COMIENZA_ANDAR_GIRO_180_DRH",
                                           "COMIENZA_ANDAR_GIRO_180_IZQ",
                                           "CORRER_GIRO_DRH",
                                           "CORRER_GIRO_IZQ",
                                           "NADAR",
                                           "NADAR_LENTO",
                                           "QUIETO_NADAR",
                                           "NADAR_A_QUIETO_NADAR",
                                           "QUIETO_NADAR_A_NADAR",
                                           "NADAR_A_DE_PIE",
                                           "SALTITO",
                                           "CAIDA_GRANDE",
                                           "EXPLOSION_0",
                                           "HERIDO",
                                           "MUERTO",
                                           "MUERTO2",
                                           "MUERTO3",
                                           "MUERTO_QUIETO",
                                           "MUERTO2_QUIETO",
                                           "MUERTO3_QUIETO"};
    for (const char* n : kNombres)
        if (nombre == n) return true;
    return false;
}

// The dog's sitting down, sitting, barking seated and standing up, and their frames.
const std::pair<const char*, uint32_t> kSentadoPerro[] = {
    {"DE_PIE_A_SENTADO", 12}, {"SENTADO", 10}, {"SENTADO_A_DE_PIE", 12}, {"LADRAR_SENTADO", 16}};

// The squad's dog in boxes, in its own colours: a body on four legs, its head raised in front (+x)
// with a dark nose and hanging ears, and its red collar. Its animations are its own set, as long as
// the human figure's of the same names, so that its steps and falls take the same ticks.
DescripcionFigura FiguraPerroAliado(const AspectoAliado& a) {
    DescripcionFigura f;
    f.huesos = {"Bip01", "Bip01 Pelvis", "Bip01 Spine1", "Bip01 Head"};
    f.posiciones.assign(f.huesos.size(), {0.0f, 0.0f, 0.0f});
    f.materiales = {"Pelo", "Collar", "Orejas"};
    f.colores = {a.piel, a.ropa, a.tocado};
    using Pieza = DescripcionFigura::Pieza;
    const float w = 4.0f * a.anchura;
    f.piezas = {Pieza{2, {0, 0, 10}, {11, w, 8}, 0},
                Pieza{1, {8, 0, 0}, {2, w - 1, 10}, 0},
                Pieza{1, {-8, 0, 0}, {2, w - 1, 10}, 0},
                Pieza{2, {-12, 0, 15}, {2, 1, 2}, 0},
                Pieza{2, {9.5f, 0, 13}, {1.5f, w + 0.5f, 4}, 1},
                Pieza{3, {13, 0, 16}, {4, 3, 7}, 0},
                Pieza{3, {18, 0, 18}, {2, 2, 3}, 2},
                Pieza{3, {12, 3.5f, 18}, {1.5f, 1, 5}, 2},
                Pieza{3, {12, -3.5f, 18}, {1.5f, 1, 5}, 2}};
    f.sombra = 12.0f;
    for (const auto& anim : FiguraHumanoDemo().animaciones)
        if (AnimacionPerro(anim.first)) f.animaciones.push_back(anim);
    for (const auto& [nombre, frames] : kSentadoPerro) f.animaciones.push_back({nombre, frames});
    return f;
}

// The dog's representation: the human one's sequences of its set over its own model, whose four
// bones are all it shows; then its sitting ones.
DescripcionRepresentacion RepresentacionPerroAliado(const std::string& nombre) {
    DescripcionRepresentacion d = RepresentacionHumanoDemo();
    d.figraf = nombre + ".ABI";
    d.extraGrafico = ".NODOSPORDEFECTO ( \"Bip01\" \"Bip01 Pelvis\" \"Bip01 Spine1\" \"Bip01 Head\" ) "
                     ".JOINTFLAGS ( [ .JOINT \"Bip01 Head\" .FLAGS ( AUTOORIENTABLE ) ] ) "
                     ".NODOCABEZA \"Bip01 Head\" .NODOPECHO \"Bip01 Spine1\" .NODOPUNTASOPLETE \"\" "
                     ".NODOPUNTALANZALLAMAS \"\" .NODOPUNTABAZOOCA \"\" .GEOMETRIA \"\" "
                     ".ENVIRONMENT 0 .NOVISUALIZARERRORESENCONSOLA 0 .SIEMPRE_USA_Z_BUFFER 0";
    std::vector<ListaSecuencias> listas;
    for (const ListaSecuencias& l : d.listas) {
        ListaSecuencias propia{l.macro, {}};
        for (const std::string& s : l.secuencias) {
            const size_t i = s.find(".SEC ");
            if (i == std::string::npos) continue;
            const size_t j = s.find(' ', i + 5);
            if (AnimacionPerro(s.substr(i + 5, j == std::string::npos ? j : j - i - 5))) propia.secuencias.push_back(s);
        }
        if (!propia.secuencias.empty()) listas.push_back(propia);
    }
    if (listas.empty()) return {};
    listas[0].secuencias.insert(listas[0].secuencias.end(),
                                {".SEC DE_PIE_A_SENTADO .PONERYOLVIDAR 1 .ENCADENACON SENTADO",
                                 ".SEC SENTADO .CICLICA 1",
                                 ".SEC SENTADO_A_DE_PIE .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
                                 ".SEC LADRAR_SENTADO .PONERYOLVIDAR 1 .ENCADENACON SENTADO"});
    d.listas = listas;
    return d;
}

int PasoFigurasAliados(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    const std::string humano = TextoRepresentacion(RepresentacionHumanoDemo());
    std::string aspectosCara;
    if (!LeeTexto(carpeta + "CARA.FAC", aspectosCara)) return 1;
    // Each member's face on its own head, its 2D face its selection portrait; then the shared
    // skull of the dead.
    std::string secuencias = "[ .SECUENCIAS (\r\n";
    for (const AspectoAliado& a : kAspectosAliados) {
        const std::string nombre = a.nombre;
        const std::vector<uint8_t> cara = EscribeModelo(ModeloFigura(CaraAliado(a)));
        if (!EscribeFicheroDatos(carpeta + "ABI/CARA" + nombre + ".ABI", cara.data(), cara.size()) ||
            !EscribeFicheroDatos(carpeta + "CARA" + nombre + ".FAC", aspectosCara))
            return 1;
        secuencias +=
            std::string("    [ .ID \"") + a.cara + "\" .GRL \"" + a.seleccion + "\" .ABI \"CARA" + nombre + "\" ]\r\n";
        // The dog on four legs, with a set of its own.
        if (a.forma == Tocado::Orejas) {
            const DescripcionRepresentacion perro = RepresentacionPerroAliado(nombre);
            if (perro.listas.empty() ||
                !EscribeRepresentacionYModelo(dir, nombre, perro, ModeloFigura(FiguraPerroAliado(a))))
                return 1;
            continue;
        }
        std::string texto = humano;
        const size_t i = texto.find("HUMANO.ABI");
        if (i == std::string::npos) return 1;
        texto.replace(i, 10, nombre + ".ABI");
        const std::vector<uint8_t> modelo = EscribeModelo(ModeloFigura(FiguraAliado(a)));
        if (!EscribeFicheroDatos(carpeta + nombre + ".ANI", texto) ||
            !EscribeFicheroDatos(carpeta + "ABI/" + nombre + ".ABI", modelo.data(), modelo.size()))
            return 1;
    }
    secuencias += "    [ .ID \"CARACALAVERA\" .ABI \"CALAVERA\" ]\r\n  )\r\n]\r\n";
    return EscribeFicheroDatos(carpeta + "SECUENCIAS3D.MSB", secuencias) ? 0 : 1;
}

// Where the record opened by the bracket at i closes (quoted texts skipped); npos if it never does.
size_t FinRegistro(const std::string& texto, size_t i) {
    int nivel = 0;
    bool comillas = false;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"') comillas = !comillas;
        if (comillas) continue;
        if (c == '[') ++nivel;
        if (c == ']' && --nivel == 0) return i;
    }
    return std::string::npos;
}

// The squad members of every mission folder (the campaign's and the copies on its maps) wear their
// own representation in place of the human one.
int PasoVisteAliados(const std::string& dir) {
    const fs::path misiones = fs::path(dir) / "DATA" / "MISIONES";
    std::error_code e;
    std::vector<fs::path> rutas;
    for (const auto& carpeta : fs::directory_iterator(misiones, e)) {
        const fs::path ruta = carpeta.path() / (carpeta.path().filename().string() + ".MIS");
        if (carpeta.is_directory() && fs::is_regular_file(ruta, e)) rutas.push_back(ruta);
    }
    std::sort(rutas.begin(), rutas.end());
    for (const fs::path& ruta : rutas) {
        std::string texto;
        if (!LeeTexto(ruta.string(), texto)) return 1;
        for (const AspectoAliado& a : kAspectosAliados) {
            const size_t i = texto.find(std::string("\n  [ .TOKEN ") + a.nombre + " ");
            if (i == std::string::npos) continue;
            // The member's own animator is the last of its record, after the things it carries.
            const size_t fin = FinRegistro(texto, i + 3);
            if (fin == std::string::npos) return 1;
            const std::string humano = ".ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI";
            const size_t j = texto.rfind(".ANIMADOR ", fin);
            if (j == std::string::npos || j < i || texto.compare(j, humano.size(), humano) != 0) continue;
            texto.replace(j + humano.size() - 16, 16, std::string(".ANIM ") + a.nombre + ".ANI");
        }
        if (!EscribeFicheroDatos(ruta.string(), texto)) return 1;
    }
    return 0;
}

const bool g_figuras = RegistraPasoDemo({"the squad's own figures and portraits", 61, PasoFigurasAliados});
const bool g_viste = RegistraPasoDemo({"the squad dressed in its own figures", 101, PasoVisteAliados});

} // namespace
