/* Runs a program and prints the milliseconds from just before its exec to the moment a line
 * containing MARKER arrives on its standard error (the program writes it right after it
 * presented its first frame), then ends it. Used by bench/window.sh for the game and the
 * reference alike, so both are measured the same way.
 *   first_frame_timer MARKER PROGRAM [ARGUMENTS...]
 * Exit 0 with the time on standard output; 1 when the line never came. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first_frame_timer MARKER PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    perror("pipe");
    return 2;
  }
  double start = now_ms();
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    close(fds[0]);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  char line[4096];
  double at = -1.0;
  while (fgets(line, sizeof line, in) != NULL) {
    if (strstr(line, argv[1]) != NULL) {
      at = now_ms();
      break;
    }
  }
  kill(child, SIGTERM);
  /* Reads on, so the child never blocks on a full pipe while it quits. */
  while (fgets(line, sizeof line, in) != NULL) {
  }
  fclose(in);
  waitpid(child, NULL, 0);
  if (at < 0.0) {
    fprintf(stderr, "first_frame_timer: %s never wrote '%s'\n", argv[2], argv[1]);
    return 1;
  }
  printf("%.2f\n", at - start);
  return 0;
}
