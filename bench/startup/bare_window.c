/* bare_window: the yardstick of the start-up benchmark (scripts/bench-startup):
 * the least an SDL2 program does to show a 640 x 480 picture in a window of
 * the size the game opens (given as WIDTH HEIGHT): the video system, a
 * window, a renderer, a streaming texture, one picture presented. It prints
 * when the picture was presented, on the monotonic clock, as the game does
 * with YUNMIRA_STARTUP_LOG, and then ends. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    int w = argc > 2 ? atoi(argv[1]) : 640, h = argc > 2 ? atoi(argv[2]) : 480;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w, h, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, 640, 480);
    static Uint32 pixels[640 * 480];
    for (int i = 0; i < 640 * 480; ++i)
        pixels[i] = 0x00806040u + (Uint32)(i % 640);
    SDL_UpdateTexture(texture, NULL, pixels, 640 * 4);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    fprintf(stderr, "bare: first picture at %llu ns\n",
            (unsigned long long)ts.tv_sec * 1000000000ull + (unsigned long long)ts.tv_nsec);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
