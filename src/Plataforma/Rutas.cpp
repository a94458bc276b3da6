// Program paths to real paths, and the settings that replace the registry.
#include "Plataforma/Rutas.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Turns the program's path names into real paths on a case-sensitive file system and decides where
// the program writes. PlataformaRutaReal splits a path, redirects an OUTPUT component to the
// folder from PlataformaDirOutput, and matches the other components on disk one by one; the
// listing and existence functions go through it. The output folder is worked out from the settings
// and environment, then cached in g_dirOutput until PlataformaOlvidaDirOutput clears it.
// g_dirInstalacion serves to recognise absolute paths below the install folder.
std::string g_dirOutput;
std::string g_dirInstalacion;

// An unset variable and an empty one both come back as an empty string, so callers fall through to
// their next choice in either case.
std::string Entorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? std::string(v) : std::string();
}

// "/home/a//" becomes "/home/a", but a lone "/" is kept, since cutting it would turn the root into
// an empty path.
std::string QuitaBarraFinal(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string DirHome() {
    std::string h = Entorno("HOME");
    if (!h.empty()) return h;
    // No HOME: the account's home folder, else a folder of this user's own, never a shared one.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    // This can be empty too when no private folder can be made; PlataformaDirOutput checks for
    // that.
    return PlataformaDirPrivado("/tmp");
}

// A folder only this user can enter: created with mode 0700, or found so and owned by the user.
bool EsDirPrivado(const std::string& ruta) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the folder test. The mask 077 refuses
    // any right for group or others: mode 0750 leaves 050 and fails.
    return ::lstat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string FicheroAjustes() {
    std::string f = Entorno("KSTV2_CONFIG");
    if (!f.empty()) return f;
    std::string xdg = Entorno("XDG_CONFIG_HOME");
    if (xdg.empty()) xdg = DirHome() + "/.config";
    return xdg + "/kstv2/rutas.cfg";
}

// Runs of separators give no empty parts and a leading one leaves no trace: "\DATA\\STR" gives
// DATA and STR. Whether the path was rooted must be asked of EsAbsoluta.
std::vector<std::string> Componentes(const std::string& ruta) {
    std::vector<std::string> partes;
    std::string actual;
    for (char c : ruta) {
        if (c == '/' || c == '\\') {
            if (!actual.empty()) partes.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.empty()) partes.push_back(actual);
    return partes;
}

bool EsAbsoluta(const std::string& ruta) { return !ruta.empty() && (ruta[0] == '/' || ruta[0] == '\\'); }

// The entry of a folder whose name matches without regard to case; the exact name wins.
std::string BuscaEntrada(const std::string& dir, const std::string& nombre) {
    struct stat st {};
    std::string exacta = (dir == "/" ? "/" : dir + "/") + nombre;
    // An exact hit spares reading the folder, and settles the choice when several names differ
    // only in case.
    if (::lstat(exacta.c_str(), &st) == 0) return nombre;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    // When the folder cannot be read the name is kept as given, so the path can still name
    // something to be created.
    if (!d) return nombre;
    std::string encontrada = nombre;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, nombre.c_str()) == 0) {
            // Without an exact match the first entry in readdir order is taken, and that order is
            // not defined.
            encontrada = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return encontrada;
}

} // namespace

AjustesRutas PlataformaLeeAjustesRutas() {
    AjustesRutas a;
    std::ifstream f(FicheroAjustes());
    std::string linea;
    while (f && std::getline(f, linea)) {
        // Accepts files saved with CR LF line ends, whose CR would otherwise become part of the
        // value.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // The line is split at the first "=", so a value may contain more of them. Blanks are not
        // trimmed: "DirIns =/x" has the key "DirIns " and matches nothing.
        size_t igual = linea.find('=');
        if (linea.empty() || linea[0] == '#' || igual == std::string::npos) continue;
        std::string clave = linea.substr(0, igual), valor = linea.substr(igual + 1);
        if (::strcasecmp(clave.c_str(), "DirIns") == 0)
            a.hayDirIns = true, a.dirIns = valor;
        else if (::strcasecmp(clave.c_str(), "DirCd") == 0)
            a.hayDirCd = true, a.dirCd = valor;
        else if (::strcasecmp(clave.c_str(), "ExtraMision") == 0)
            a.hayExtraMision = true, a.extraMision = valor;
        else if (::strcasecmp(clave.c_str(), "DirOutput") == 0)
            a.hayDirOutput = true, a.dirOutput = valor;
        else if (::strcasecmp(clave.c_str(), "DirGrafistas") == 0)
            a.hayDirGrafistas = true, a.dirGrafistas = valor;
    }
    // Ties each variable to its flag and value. It is applied after the file has been read, so the
    // environment overrides the file.
    struct {
        const char* variable;
        bool* hay;
        std::string* valor;
    } entorno[] = {{"KSTV2_DIRINS", &a.hayDirIns, &a.dirIns},
                   {"KSTV2_DIRCD", &a.hayDirCd, &a.dirCd},
                   {"KSTV2_EXTRAMISION", &a.hayExtraMision, &a.extraMision},
                   {"KSTV2_OUTPUT", &a.hayDirOutput, &a.dirOutput},
                   {"KSTV2_GRAFISTAS", &a.hayDirGrafistas, &a.dirGrafistas}};
    for (auto& e : entorno) {
        // A variable that is set but empty still counts as present and replaces the file's value.
        if (const char* v = std::getenv(e.variable)) *e.hay = true, *e.valor = v;
    }
    return a;
}

std::string PlataformaDirectorioActual() {
    std::vector<char> buf(4096);
    if (!::getcwd(buf.data(), buf.size())) return std::string();
    return QuitaBarraFinal(buf.data());
}

std::string PlataformaDirPrivado(const std::string& base) {
    // User 1000 with base /tmp gets /tmp/kstv2-1000. The result of mkdir is not needed: an
    // existing folder is as good, provided EsDirPrivado accepts it.
    std::string ruta = base + "/kstv2-" + std::to_string(::getuid());
    ::mkdir(ruta.c_str(), 0700);
    if (EsDirPrivado(ruta)) return ruta;
    // The name is taken by someone else's folder or file: a new one of a name nobody can guess.
    std::string plantilla = base + "/kstv2-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in zero.
    std::vector<char> buf(plantilla.begin(), plantilla.end());
    buf.push_back(0);
    if (::mkdtemp(buf.data()) && EsDirPrivado(buf.data())) return buf.data();
    return std::string();
}

const std::string& PlataformaDirOutput() {
    // A cached folder is returned as it is, without reading the settings or creating folders
    // again.
    if (!g_dirOutput.empty()) return g_dirOutput;
    AjustesRutas a = PlataformaLeeAjustesRutas();
    if (a.hayDirOutput && !a.dirOutput.empty()) {
        g_dirOutput = QuitaBarraFinal(a.dirOutput);
    } else {
        std::string xdg = Entorno("XDG_DATA_HOME");
        if (xdg.empty()) {
            std::string home = DirHome();
            if (home.empty()) {
                // Nowhere private to write: a folder that can never be made, so nothing is saved
                // and the player is told so when the options are written.
                std::fprintf(stderr, "kstv2: no HOME and no private folder: nothing will be saved\n");
                home = "/dev/null";
            }
            xdg = home + "/.local/share";
        }
        g_dirOutput = xdg + "/kstv2/OUTPUT";
    }
    PlataformaCreaDirectorios(g_dirOutput + "/CAPTURAS");
    return g_dirOutput;
}

void PlataformaOlvidaDirOutput() { g_dirOutput.clear(); }

void PlataformaSetDirInstalacion(const std::string& dir) { g_dirInstalacion = QuitaBarraFinal(dir); }

// With "/opt/k2" as install folder, "/opt/k2/OUTPUT/A.TXT" has two leading parts to match, so
// posOutput is 2, desde is 3, and A.TXT alone is added to the output folder.
std::string PlataformaRutaReal(const std::string& rutaPrograma) {
    std::vector<std::string> partes = Componentes(rutaPrograma);
    std::string base = EsAbsoluta(rutaPrograma) ? "/" : "";
    size_t desde = 0;
    // "<install>\OUTPUT\..." and "OUTPUT\..." both live in the output folder.
    std::vector<std::string> inst = Componentes(g_dirInstalacion);
    bool bajoInstalacion = EsAbsoluta(rutaPrograma) && !inst.empty() && partes.size() > inst.size();
    // The install folder's parts are compared with regard to case, and the loop stops at the first
    // difference.
    for (size_t i = 0; bajoInstalacion && i < inst.size(); i++) bajoInstalacion = partes[i] == inst[i];
    // The developers' "\Kstv2\OUTPUT\..." too.
    const bool raizPropia = EsAbsoluta(rutaPrograma) && !bajoInstalacion && partes.size() > 1 &&
                            ::strcasecmp(partes[0].c_str(), "Kstv2") == 0;
    size_t posOutput = bajoInstalacion ? inst.size() : raizPropia ? 1 : 0;
    // A rooted path outside both known roots is not redirected: "/OUTPUT/A.TXT" stays below the
    // real root.
    if ((bajoInstalacion || raizPropia || !EsAbsoluta(rutaPrograma)) && partes.size() > posOutput &&
        ::strcasecmp(partes[posOutput].c_str(), "OUTPUT") == 0) {
        base = PlataformaDirOutput();
        desde = posOutput + 1;
    }
    std::string real = base;
    for (size_t i = desde; i < partes.size(); i++) {
        if (partes[i] == ".") continue;
        std::string dir = real.empty() ? "." : real;
        // Each part is looked up in the folder resolved so far, so the parts must be taken from
        // left to right.
        std::string nombre = partes[i] == ".." ? partes[i] : BuscaEntrada(dir, partes[i]);
        if (!real.empty() && real.back() != '/') real += '/';
        real += nombre;
    }
    return real.empty() ? std::string(".") : real;
}

std::vector<std::string> PlataformaListaCarpeta(const std::string& rutaPrograma, bool carpetas) {
    std::vector<std::string> nombres;
    const std::string real = PlataformaRutaReal(rutaPrograma);
    DIR* d = ::opendir(real.c_str());
    if (!d) return nombres;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st {};
        // stat follows links, so a link to a folder is listed as a folder; an entry whose target
        // is gone is skipped.
        if (::stat((real + "/" + n).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) == carpetas) nombres.push_back(n);
    }
    ::closedir(d);
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

bool PlataformaExiste(const std::string& rutaPrograma) {
    struct stat st {};
    return ::stat(PlataformaRutaReal(rutaPrograma).c_str(), &st) == 0;
}

bool PlataformaEsDirectorio(const std::string& rutaPrograma) {
    struct stat st {};
    return ::stat(PlataformaRutaReal(rutaPrograma).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlataformaCreaDirectorios(const std::string& rutaReal) {
    std::string parcial;
    // Runs one step past the end so that the last part is made too: "/a/b" makes "/a" and then
    // "/a/b". Failures of mkdir are passed over, since it also fails for folders that exist; the
    // final stat gives the answer.
    for (size_t i = 0; i <= rutaReal.size(); i++) {
        if (i == rutaReal.size() || rutaReal[i] == '/') {
            if (!parcial.empty()) ::mkdir(parcial.c_str(), 0755);
        }
        if (i < rutaReal.size()) parcial += rutaReal[i];
    }
    struct stat st {};
    return ::stat(rutaReal.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
