// The layer check over the include lines of the sources.
#include "CompruebaCapas/Capas.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Builds the layer table and tests every include against it. LeeCapa turns one text into a
// CapaPrograma; CompruebaCapas maps folders to layer indices, works out which layers each one may
// reach, then reads the sources line by line and gathers faults as text. A table that names an
// unknown layer ends the check before a source is opened. Parte drops empty pieces, so "a,,b"
// gives a and b.
std::vector<std::string> Parte(const std::string& texto, char separador) {
    std::vector<std::string> partes;
    std::string parte;
    std::istringstream in(texto);
    while (std::getline(in, parte, separador))
        if (!parte.empty()) partes.push_back(parte);
    return partes;
}

// Headers of the system below the program: SDL and the POSIX interfaces the C++ library does not
// stand for.
bool IsCabeceraSistema(const std::string& nombre) {
    // Matched as the beginning of the name, so "SDL" covers both SDL.h and SDL2/SDL.h.
    static const char* const kPrefijos[] = {
        "SDL", "sys/", "arpa/", "netinet/", "net/", "linux/", "X11/", "enet/", "backends/imgui_impl_"};
    static const std::set<std::string> kPosix = {
        "unistd.h", "fcntl.h",   "dirent.h",   "pthread.h",   "dlfcn.h",   "poll.h",     "termios.h",
        "pwd.h",    "grp.h",     "netdb.h",    "semaphore.h", "spawn.h",   "syslog.h",   "sched.h",
        "glob.h",   "fnmatch.h", "libgen.h",   "strings.h",   "regex.h",   "mqueue.h",   "aio.h",
        "utime.h",  "wordexp.h", "langinfo.h", "iconv.h",     "ifaddrs.h", "execinfo.h", "ucontext.h"};
    // rfind with position 0 can match only at the start, which makes it a starts-with test.
    for (const char* p : kPrefijos)
        if (nombre.rfind(p, 0) == 0) return true;
    return kPosix.count(nombre) != 0;
}

// The comparison is case-sensitive: A.CPP is not taken as a source.
bool IsFuente(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".cpp" || e == ".h" || e == ".hpp" || e == ".c" || e == ".inl";
}

} // namespace

// The output is filled before the last test, so after false it may already hold the name and the
// layers below.
bool LeeCapa(const std::string& texto, CapaPrograma& capa) {
    std::vector<std::string> campos;
    std::string campo;
    std::istringstream in(texto);
    while (std::getline(in, campo, ':')) campos.push_back(campo);
    // getline yields nothing after a final separator. "base:utils:" gives two fields, and the
    // empty third, a layer with nothing below it, is put back here.
    if (!texto.empty() && texto.back() == ':') campos.emplace_back();
    if (campos.size() != 3 || campos[0].empty()) return false;
    capa.nombre = campos[0];
    capa.carpetas = Parte(campos[1], ',');
    capa.debajo = Parte(campos[2], ',');
    return !capa.carpetas.empty();
}

std::vector<std::string> CompruebaCapas(const fs::path& raiz, const std::vector<CapaPrograma>& capas) {
    std::vector<std::string> faltas;
    if (capas.empty()) return {"no layers given"};
    // Folder to layer, and each layer's reach: itself and every layer below it.
    std::map<std::string, size_t> capaDe;
    // Layers are handled by their position in the list from here on. For a name or folder given
    // twice, the later entry wins.
    std::map<std::string, size_t> indice;
    for (size_t i = 0; i < capas.size(); i++) {
        indice[capas[i].nombre] = i;
        for (const std::string& c : capas[i].carpetas) capaDe[c] = i;
    }
    // alcance[i] holds the indices layer i may include from. With 0 at the bottom, 1 above 0 and 2
    // above 1, alcance[2] becomes {2, 1, 0}.
    std::vector<std::set<size_t>> alcance(capas.size());
    for (size_t i = 0; i < capas.size(); i++) {
        std::vector<size_t> pendientes = {i};
        while (!pendientes.empty()) {
            size_t k = pendientes.back();
            pendientes.pop_back();
            // A layer already reached is not expanded again, which also ends the walk when layers
            // name each other in a circle.
            if (!alcance[i].insert(k).second) continue;
            for (const std::string& d : capas[k].debajo) {
                auto it = indice.find(d);
                if (it == indice.end())
                    faltas.push_back("layer " + capas[k].nombre + ": no layer named " + d);
                else
                    pendientes.push_back(it->second);
            }
        }
    }
    // The reach sets lack the unknown layers, so include faults drawn from them would mislead.
    if (!faltas.empty()) return faltas;

    const fs::path src = raiz / "src";
    std::vector<fs::path> ficheros;
    std::error_code ec;
    // An error while walking sets ec and ends the loop; the partial list is then discarded for a
    // single fault.
    for (fs::recursive_directory_iterator it(src, ec), fin; !ec && it != fin; it.increment(ec))
        if (it->is_regular_file() && IsFuente(it->path())) ficheros.push_back(it->path());
    if (ec || ficheros.empty()) return {"src/: no sources found below " + raiz.string()};
    // Directory iteration has no defined order; sorting keeps the report the same from run to run.
    std::sort(ficheros.begin(), ficheros.end());

    // Group 1 is the opening mark and group 2 the name. Lines are matched singly, so includes
    // under any #if branch count too.
    const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::set<std::string> sinCapa;
    for (const fs::path& f : ficheros) {
        const fs::path relativo = f.lexically_relative(src);
        const std::string nombre = "src/" + relativo.generic_string();
        const std::string carpeta = relativo.begin()->string();
        auto capa = capaDe.find(carpeta);
        // A file directly in src/ has a one-part relative path, so its first part is also its last
        // and names no folder.
        if (capa == capaDe.end() || relativo.begin() == --relativo.end()) {
            // Reported once per folder, at its first file in sorted order; the includes of such
            // files are not examined.
            if (sinCapa.insert(carpeta).second) faltas.push_back(nombre + ": src/" + carpeta + " belongs to no layer");
            continue;
        }
        const size_t nivel = capa->second;
        std::ifstream in(f);
        std::string linea;
        for (int n = 1; std::getline(in, linea); n++) {
            std::smatch m;
            if (!std::regex_search(linea, m, kInclude)) continue;
            const std::string incluido = m[2].str();
            const std::string donde = nombre + ":" + std::to_string(n) + ": ";
            // Decided by the name alone, whether it is quoted or in angle brackets.
            if (IsCabeceraSistema(incluido)) {
                if (nivel != 0)
                    faltas.push_back(donde + "<" + incluido + "> is a system header; only src/" +
                                     capas[0].carpetas.front() + " includes SDL or POSIX headers");
                continue;
            }
            // A quoted name is looked for beside the file first, then below src/.
            fs::path destino = fs::path(incluido).lexically_normal();
            // From src/utils/A.cpp, an existing "../audio/B.h" becomes audio/B.h, so its first
            // part is again a folder of src/.
            if (m[1].str() == "\"" && fs::exists(f.parent_path() / incluido))
                destino = (f.parent_path() / incluido).lexically_normal().lexically_relative(src);
            // A name without a folder, such as <vector>, cannot be tied to a layer.
            if (destino.empty() || destino.begin() == --destino.end()) continue;
            auto otra = capaDe.find(destino.begin()->string());
            // Folders outside the table are let through, as libraries of other origin have no
            // layer here.
            if (otra == capaDe.end() || alcance[nivel].count(otra->second)) continue;
            faltas.push_back(donde + "includes " + incluido + ": layer " + capas[otra->second].nombre +
                             " is not below layer " + capas[nivel].nombre);
        }
    }
    return faltas;
}
