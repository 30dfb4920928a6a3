// The program's renames and removals, linked in place of emscripten's own:
// in the folder the page keeps (web/program_folder.js), each one is done in
// memory only once the page has kept it in the browser, and fails as the
// browser's refusal says, so a save the browser refuses ends as a full disk
// ends it and the old file stays whole. Everything else is done as
// emscripten does.
mergeInto(LibraryManager.library, {
  $zqKeptChange__deps: ['$Asyncify', '$FS'],
  $zqKeptChange: function(change, inMemory) {
    const errnoOf = (refusal) => (refusal === 'full' ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}});
    const finish = () => {
      try {
        inMemory();
        return 0;
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        return -error.errno;
      }
    };
    // Called again as the program resumes; only the first call starts.
    return Asyncify.handleSleep((wakeUp) => {
      const keeping = Module.zqPage ? Module.zqPage.keep(change) : null;
      if (keeping === null) {
        wakeUp(finish());
        return;
      }
      keeping.then((refusal) => wakeUp(refusal ? -errnoOf(refusal) : finish()));
    });
  },

  // The program's own calls, and the same at a folder's descriptor.
  __syscall_rename__deps: ['$FS', '$SYSCALLS', '$PATH_FS', '$zqKeptChange'],
  __syscall_rename: function(oldpath, newpath) {
    try {
      const from = PATH_FS.resolve(SYSCALLS.getStr(oldpath));
      const to = PATH_FS.resolve(SYSCALLS.getStr(newpath));
      return zqKeptChange({ rename: from, to }, () => FS.rename(from, to));
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
  },
  __syscall_renameat__deps: ['$FS', '$SYSCALLS', '$PATH_FS', '$zqKeptChange'],
  __syscall_renameat: function(olddirfd, oldpath, newdirfd, newpath) {
    try {
      const from = PATH_FS.resolve(SYSCALLS.calculateAt(olddirfd, SYSCALLS.getStr(oldpath)));
      const to = PATH_FS.resolve(SYSCALLS.calculateAt(newdirfd, SYSCALLS.getStr(newpath)));
      return zqKeptChange({ rename: from, to }, () => FS.rename(from, to));
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
  },

  __syscall_unlink__deps: ['$FS', '$SYSCALLS', '$PATH_FS', '$zqKeptChange'],
  __syscall_unlink: function(path) {
    try {
      const where = PATH_FS.resolve(SYSCALLS.getStr(path));
      return zqKeptChange({ remove: where }, () => FS.unlink(where));
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
  },
  __syscall_unlinkat__deps: ['$FS', '$SYSCALLS', '$PATH_FS', '$zqKeptChange'],
  __syscall_unlinkat: function(dirfd, path, flags) {
    try {
      const where = PATH_FS.resolve(SYSCALLS.calculateAt(dirfd, SYSCALLS.getStr(path)));
      if (flags === {{{ cDefine('AT_REMOVEDIR') }}}) {
        FS.rmdir(where);
        return 0;
      }
      if (flags !== 0) return -{{{ cDefine('EINVAL') }}};
      return zqKeptChange({ remove: where }, () => FS.unlink(where));
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
  },
});
