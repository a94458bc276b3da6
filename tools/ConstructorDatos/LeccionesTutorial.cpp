// The demo's sixteen tutorial lessons: each a frame list of its own moves, played in its
// mission's view from the first frame (the missions have no briefing). The moves were played by
// input scripts and kept as their recordings; the scrolled view's click is placed for the playback,
// where the keys scroll the view.
#include "ConstructorDatos/GrlTutoriales.h"

namespace {

const char* const kLecciones[kNumLeccionesTutorial] = {
    // COMANDO picked by his face and walked to the ground south of the squad.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 30\nMMOV 460 47 0\n"
    "FRAME 31\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 32\nBOTONES 0\nB1RE 460 47 0\n"
    "FIN 160\n",
    // A double click: COMANDO runs.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 30\nMMOV 420 34 0\n"
    "FRAME 31\nBOTONES 1\nBOT1 420 34 0\n"
    "FRAME 32\nBOTONES 0\nB1RE 420 34 0\n"
    "FRAME 33\nBOTONES 1\nB1DC 420 34 0\n"
    "FRAME 34\nBOTONES 0\nB1RE 420 34 0\n"
    "FIN 160\n",
    // COMANDO crouches (C), walks crouched and stands up again.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 30\nKYDN 67 0 0\n"
    "FRAME 31\nKYUP 67 1 0\n"
    "FRAME 50\nMMOV 480 60 0\n"
    "FRAME 51\nBOTONES 1\nBOT1 480 60 0\n"
    "FRAME 52\nBOTONES 0\nB1RE 480 60 0\n"
    "FRAME 140\nKYDN 67 0 0\n"
    "FRAME 141\nKYUP 67 1 0\n"
    "FIN 160\n",
    // The number keys pick FRANCOTIRADOR (2) and LANCHERO (3), each sent off.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nKYDN 50 0 0\n"
    "FRAME 11\nKYUP 50 1 0\n"
    "FRAME 30\nMMOV 460 47 0\n"
    "FRAME 31\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 32\nBOTONES 0\nB1RE 460 47 0\n"
    "FRAME 80\nKYDN 51 0 0\n"
    "FRAME 81\nKYUP 51 1 0\n"
    "FRAME 100\nMMOV 500 34 0\n"
    "FRAME 101\nBOTONES 1\nBOT1 500 34 0\n"
    "FRAME 102\nBOTONES 0\nB1RE 500 34 0\n"
    "FIN 160\n",
    // Shift and a click add FRANCOTIRADOR to COMANDO; both walk.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 20\nTECLAS 64\nKYDN 16 0 1\n"
    "FRAME 21\nMMOV 530 143 1\n"
    "FRAME 22\nBOTONES 1\nBOT1 530 143 1\n"
    "FRAME 23\nBOTONES 0\nB1RE 530 143 1\n"
    "FRAME 30\nTECLAS 0\nKYUP 16 1 0\n"
    "FRAME 40\nMMOV 460 34 0\n"
    "FRAME 41\nBOTONES 1\nBOT1 460 34 0\n"
    "FRAME 42\nBOTONES 0\nB1RE 460 34 0\n"
    "FIN 160\n",
    // Ctrl+1 makes COMANDO a group, 4 picks ARTIFICIERO, Shift+1 brings the group back.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nKYDN 49 0 0\n"
    "FRAME 11\nKYUP 49 1 0\n"
    "FRAME 15\nTECLAS 32\nKYDN 17 0 2\nKYDN 49 0 2\n"
    "FRAME 16\nTECLAS 0\nKYUP 49 1 0\nKYUP 17 1 0\n"
    "FRAME 25\nKYDN 52 0 0\n"
    "FRAME 26\nKYUP 52 1 0\n"
    "FRAME 40\nTECLAS 64\nKYDN 16 0 1\nKYDN 49 0 1\n"
    "FRAME 41\nTECLAS 0\nKYUP 49 1 0\nKYUP 16 1 0\n"
    "FRAME 55\nMMOV 460 47 0\n"
    "FRAME 56\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 57\nBOTONES 0\nB1RE 460 47 0\n"
    "FIN 160\n",
    // The view scrolls left and down with the arrows before COMANDO is sent.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 5\nMMOV 65 42 0\n"
    "FRAME 6\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 7\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 10\nTECLAS 8\nKYDN 37 0 0\n"
    "FRAME 40\nTECLAS 0\nKYUP 37 1 0\n"
    "FRAME 41\nTECLAS 4\nKYDN 40 0 0\n"
    "FRAME 60\nTECLAS 0\nKYUP 40 1 0\n"
    "FRAME 80\nMMOV 525 133 0\n"
    "FRAME 81\nBOTONES 1\nBOT1 525 133 0\n"
    "FRAME 82\nBOTONES 0\nB1RE 525 133 0\n"
    "FIN 160\n",
    // The view zooms in, out and back (Page Up, Page Down, Home).
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nKYDN 33 0 0\n"
    "FRAME 30\nKYUP 33 1 0\n"
    "FRAME 50\nKYDN 34 0 0\n"
    "FRAME 90\nKYUP 34 1 0\n"
    "FRAME 110\nTECLAS 8192\nKYDN 36 0 0\nKYDN 90 0 0\n"
    "FRAME 111\nTECLAS 0\nKYUP 90 1 0\nKYUP 36 1 0\n"
    "FRAME 120\nMMOV 65 42 0\n"
    "FRAME 121\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 122\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 130\nMMOV 460 47 0\n"
    "FRAME 131\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 132\nBOTONES 0\nB1RE 460 47 0\n"
    "FIN 160\n",
    // The camera turns right and left (* and /).
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nTECLAS 2048\nKYDN 106 0 0\n"
    "FRAME 40\nTECLAS 0\nKYUP 106 1 0\n"
    "FRAME 70\nTECLAS 4096\nKYDN 111 0 0\n"
    "FRAME 100\nTECLAS 0\nKYUP 111 1 0\n"
    "FRAME 110\nMMOV 65 42 0\n"
    "FRAME 111\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 112\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 120\nMMOV 460 47 0\n"
    "FRAME 121\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 122\nBOTONES 0\nB1RE 460 47 0\n"
    "FIN 160\n",
    // The eye (O) looks at the soldier and is put away.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 20\nKYDN 79 0 0\n"
    "FRAME 21\nKYUP 79 1 0\n"
    "FRAME 30\nMMOV 550 201 0\n"
    "FRAME 31\nBOTONES 1\nBOT1 550 201 0\n"
    "FRAME 32\nBOTONES 0\nB1RE 550 201 0\n"
    "FRAME 100\nKYDN 79 0 0\n"
    "FRAME 101\nKYUP 79 1 0\n"
    "FIN 160\n",
    // The map (M) opened and closed.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nKYDN 77 0 0\n"
    "FRAME 11\nKYUP 77 1 0\n"
    "FRAME 80\nKYDN 77 0 0\n"
    "FRAME 81\nKYUP 77 1 0\n"
    "FIN 160\n",
    // In the harbour COMANDO draws his knife and walks with it in hand; a right click puts it away.
    "DIRECTORIO IS\nMISION IS\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 5\nMMOV 550 120 0\n"
    "FRAME 6\nBOTONES 1\nBOT1 550 120 0\n"
    "FRAME 7\nBOTONES 0\nB1RE 550 120 0\n"
    "FRAME 20\nMMOV 24 420 0\n"
    "FRAME 21\nBOTONES 1\nBOT1 24 420 0\n"
    "FRAME 22\nBOTONES 0\nB1RE 24 420 0\n"
    "FRAME 40\nMMOV 630 143 0\n"
    "FRAME 60\nBOTONES 1\nBOT1 630 143 0\n"
    "FRAME 61\nBOTONES 0\nB1RE 630 143 0\n"
    "FRAME 100\nBOTONES 4\nBOT2 630 143 0\n"
    "FRAME 101\nBOTONES 0\nB2RE 630 143 0\n"
    "FIN 160\n",
    // A right-button band picks COMANDO and ESPIA, who walk together.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 5\nMMOV 480 156 0\n"
    "FRAME 7\nBOTONES 4\nBOT2 480 156 0\n"
    "FRAME 8\nMMOV 500 123 0\n"
    "FRAME 9\nMMOV 520 90 0\n"
    "FRAME 10\nBOTONES 0\nB2RE 520 90 0\n"
    "FRAME 30\nMMOV 460 47 0\n"
    "FRAME 31\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 32\nBOTONES 0\nB1RE 460 47 0\n"
    "FIN 160\n",
    // The pointer held sensitive (Space) over the pole: COMANDO goes to it.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 20\nTECLAS 256\nKYDN 32 0 0\n"
    "FRAME 21\nMMOV 600 47 0\n"
    "FRAME 40\nBOTONES 1\nBOT1 600 47 0\n"
    "FRAME 41\nBOTONES 0\nB1RE 600 47 0\n"
    "FRAME 50\nTECLAS 0\nKYUP 32 1 0\n"
    "FIN 160\n",
    // The number key 3 picks LANCHERO; the camera button, a click on the soldier and the button again.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nKYDN 51 0 0\n"
    "FRAME 11\nKYUP 51 1 0\n"
    "FRAME 20\nMMOV 96 464 0\n"
    "FRAME 21\nBOTONES 1\nBOT1 96 464 0\n"
    "FRAME 22\nBOTONES 0\nB1RE 96 464 0\n"
    "FRAME 30\nMMOV 550 201 0\n"
    "FRAME 31\nBOTONES 1\nBOT1 550 201 0\n"
    "FRAME 32\nBOTONES 0\nB1RE 550 201 0\n"
    "FRAME 110\nMMOV 96 464 0\n"
    "FRAME 111\nBOTONES 1\nBOT1 96 464 0\n"
    "FRAME 112\nBOTONES 0\nB1RE 96 464 0\n"
    "FIN 160\n",
    // COMANDO walks off and the game pauses (P) and goes on.
    "DIRECTORIO ENTRENO\nMISION ENTRENO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 1\nTERMINAL 1\n"
    "FRAME 10\nMMOV 65 42 0\n"
    "FRAME 11\nBOTONES 1\nBOT1 65 42 0\n"
    "FRAME 12\nBOTONES 0\nB1RE 65 42 0\n"
    "FRAME 20\nMMOV 460 47 0\n"
    "FRAME 21\nBOTONES 1\nBOT1 460 47 0\n"
    "FRAME 22\nBOTONES 0\nB1RE 460 47 0\n"
    "FRAME 40\nKYDN 19 0 0\n"
    "FRAME 41\nKYUP 19 1 0\n"
    "FRAME 82\nKYDN 19 0 0\n"
    "FRAME 83\nKYUP 19 1 0\n"
    "FIN 202\n",
};

} // namespace

const char* ListaFramesLeccionTutorial(int32_t n) {
    return n >= 1 && n <= kNumLeccionesTutorial ? kLecciones[n - 1] : nullptr;
}
