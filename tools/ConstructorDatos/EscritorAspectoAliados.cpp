// The squad told apart: each allied character's own figure (clothes, headgear, build) and its own
// portrait, both unlike the enemy side's green uniform, and the campaign missions' squad members
// dressed in them.
#include "ConstructorDatos/EscritorMisiones.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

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

enum class Tocado { Boina, Gorra, Casco, Pelo, Capucha };

struct AspectoAliado {
    const char* nombre;
    std::array<uint8_t, 3> ropa, tocado;
    Tocado forma;
    float anchura; // of the body, 1 the enemy soldier's
};

// The allied characters, by their names.
const AspectoAliado kAliados[] = {
    {"COMANDO", {{40, 62, 150}}, {{30, 30, 36}}, Tocado::Boina, 1.1f},
    {"ESPIA", {{150, 34, 44}}, {{90, 52, 24}}, Tocado::Pelo, 0.85f},
    {"FRANCOTIRADOR", {{176, 170, 150}}, {{120, 112, 90}}, Tocado::Capucha, 0.9f},
    {"ARTIFICIERO", {{196, 116, 30}}, {{230, 200, 40}}, Tocado::Casco, 1.15f},
    {"CONDUCTOR", {{32, 32, 34}}, {{110, 70, 40}}, Tocado::Gorra, 1.0f},
    {"LANCHERO", {{70, 150, 210}}, {{235, 235, 235}}, Tocado::Gorra, 1.05f},
    {"RAVEVUR", {{120, 60, 140}}, {{200, 40, 40}}, Tocado::Boina, 0.95f},
    {"RATERO", {{90, 90, 96}}, {{20, 20, 20}}, Tocado::Gorra, 0.8f},
    {"RARUVU", {{150, 96, 52}}, {{46, 30, 20}}, Tocado::Pelo, 1.3f},
};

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
        }
    }
    return f;
}

// The portrait's head: the face, the headgear and the collar of the clothes; it has the aspects of
// the plain head (CARA.FAC).
DescripcionFigura CaraAliado(const AspectoAliado& a) {
    DescripcionFigura d;
    d.huesos = {"Cabeza", "Mandibula", "Parpados"};
    d.animaciones = {{"HABLAR", 6}, {"PARPADEAR", 4}, {"QUIETO", 8}};
    d.materiales = {"Piel", "Ropa", "Tocado"};
    d.colores = {{{224, 172, 128}}, a.ropa, a.tocado};
    // Sized for the panel's face slot: shoulders, head, jaw, eyes and headgear, a third of the
    // figure's scale.
    using Pieza = DescripcionFigura::Pieza;
    const float e = 0.35f;
    d.piezas = {Pieza{0, {0, 0, 0}, {6 * e, 8 * e * a.anchura, 4 * e}, 1},
                Pieza{0, {0, 0, 4 * e}, {5 * e, 5 * e, 12 * e}, 0}, Pieza{1, {e, 0, 4 * e}, {4 * e, 4 * e, 3 * e}, 0},
                Pieza{2, {4 * e, 0, 11 * e}, {e, 4 * e, e}, 0},
                Pieza{0, {0, 0, 15 * e}, {6 * e, 6 * e, (a.forma == Tocado::Casco ? 5.0f : 3.0f) * e}, 2}};
    d.posiciones = {{0, 0, 0}, {e, 0, 4 * e}, {4 * e, 0, 11 * e}};
    d.sombra = 0.0f;
    return d;
}

int PasoFigurasAliados(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    const std::string humano = TextoRepresentacion(RepresentacionHumanoDemo());
    std::string aspectosCara;
    if (!LeeTexto(carpeta + "CARA.FAC", aspectosCara)) return 1;
    for (const AspectoAliado& a : kAliados) {
        const std::string nombre = a.nombre;
        std::string texto = humano;
        const size_t i = texto.find("HUMANO.ABI");
        if (i == std::string::npos) return 1;
        texto.replace(i, 10, nombre + ".ABI");
        const std::vector<uint8_t> modelo = EscribeModelo(ModeloFigura(FiguraAliado(a)));
        const std::vector<uint8_t> cara = EscribeModelo(ModeloFigura(CaraAliado(a)));
        if (!EscribeFicheroDatos(carpeta + nombre + ".ANI", texto) ||
            !EscribeFicheroDatos(carpeta + "ABI/" + nombre + ".ABI", modelo.data(), modelo.size()) ||
            !EscribeFicheroDatos(carpeta + "ABI/CARA" + nombre + ".ABI", cara.data(), cara.size()) ||
            !EscribeFicheroDatos(carpeta + "CARA" + nombre + ".FAC", aspectosCara))
            return 1;
    }
    // Each face of the portraits on its own head.
    std::string secuencias;
    if (!LeeTexto(carpeta + "SECUENCIAS3D.MSB", secuencias)) return 1;
    for (const AspectoAliado& a : kAliados) {
        const std::string id = std::string("[ .ID \"CARA") + a.nombre + "\"";
        const size_t i = secuencias.find(id);
        const size_t j = i == std::string::npos ? i : secuencias.find(".ABI \"CARA\"", i);
        const size_t fin = i == std::string::npos ? i : secuencias.find(']', i);
        if (j == std::string::npos || j > fin) continue;
        secuencias.replace(j, 11, std::string(".ABI \"CARA") + a.nombre + "\"");
    }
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
        for (const AspectoAliado& a : kAliados) {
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
