// The named mouse cursors: a fixed table of 202 cursors, each a looping sequence of frames drawn
// from the cursor library, and the manager that loads the library, animates a cursor and hands
// out its image.
#pragma once

#include <cstdint>

class GEBitmap;
class GELibreriaGrafica;

// One frame of a cursor: its image name in the library (null closes the sequence) and how many
// animation steps it stays.
struct FotogramaCursor {
    int32_t ticks;
    const char* nombre;
    GEBitmap* imagen = nullptr;
};

struct Cursor {
    int32_t indice = 0;
    FotogramaCursor* primero = nullptr;
    // Shown as cursor 75 while the NOVIOLETAS option is on.
    bool sustituible = false;
    FotogramaCursor* actual = nullptr;
    int32_t ticks = 0;
    // 1 or 2: a magnifier cursor, with the lens's first or second form.
    int32_t tipoLupa = 0;
    const char* nombreContorno = nullptr;
    GEBitmap* contorno = nullptr;
    // The world cursor hides while this one is current.
    bool lupa = false;

    void Init(int32_t i, FotogramaCursor* fotogramas, bool sust, int32_t tipo, const char* contornoNombre, bool esLupa);
};

constexpr int32_t kNumCursores = 202;

// The 202 cursors by index and the end record (index 202, no frames).
extern Cursor g_TablaCursores[kNumCursores + 1];
// Fills the table; it runs once at program start.
void InitTablaCursores();
// The cursor's name (its first frame's, or its own where that is shared or missing); null outside.
const char* GetNombreCursor(int32_t indice);

class GestorCursores {
public:
    // The cursor shown in place of the replaceable ones, and in place of missing images.
    static constexpr int32_t kSustituto = 75;

    GestorCursores() = default;
    ~GestorCursores() { Release(); }
    GestorCursores(const GestorCursores&) = delete;
    GestorCursores& operator=(const GestorCursores&) = delete;

    // Loads the console's or the ordinary cursor library and resolves every image. 0; 1 when the
    // library cannot be read (a notice names it).
    int Load(bool consola);
    // Frees the library; the table keeps no image of it.
    void Release();
    bool IsCargado() const { return cargado; }
    // The image to show now; null for a cursor without frames. Out of range or missing: cursor
    // 75's current image.
    GEBitmap* GetImagen(int32_t indice) const;
    // The image drawn over the magnifier lens; null for ordinary cursors and outside 0..201.
    GEBitmap* GetCursor(int32_t indice) const;
    void ResetAnimacion(int32_t indice);
    // One animation step; true when the shown frame changed.
    bool UpdateAnimacion(int32_t indice);
    // The magnifier kind (0 for ordinary cursors and outside 0..201) and the magnifier flag.
    static int32_t GetTipoLupa(int32_t indice);
    static bool IsLupa(int32_t indice);
    static const char* GetFichero(bool consola);

private:
    GELibreriaGrafica* libreria = nullptr;
    bool cargado = false;
};
