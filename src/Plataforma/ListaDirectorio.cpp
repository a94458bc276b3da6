// Folder listings for program paths.
#include "Plataforma/ListaDirectorio.h"

#include "Plataforma/Rutas.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

// Resolves the program path, pairs each name read with a stat of its full path, then sorts by byte
// value, so "B" comes before "a". An empty resolved path means the current folder.
std::vector<EntradaDirectorio> PlataformaListaDirectorio(const std::string& rutaPrograma) {
    std::vector<EntradaDirectorio> entradas;
    const std::string dir = PlataformaRutaReal(rutaPrograma);
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return entradas;
    while (const dirent* e = ::readdir(d)) {
        const std::string nombre = e->d_name;
        if (nombre == "." || nombre == "..") continue;
        struct stat st {};
        const std::string ruta = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + nombre;
        // An entry whose stat fails, such as a dangling link, is still listed, as not a folder.
        entradas.push_back({nombre, ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)});
    }
    ::closedir(d);
    std::sort(entradas.begin(), entradas.end(),
              [](const EntradaDirectorio& a, const EntradaDirectorio& b) { return a.nombre < b.nombre; });
    return entradas;
}
